#pragma once
#include "core/Specimen.h"
#include "core/Tmatrix.h"

#include <memory>
#include <string>

// What the data loader read. `ok` is false when the reader gave a false result (an empty count
// value); the other fields are then empty and `message` says where the file went wrong.
//
// Errors raised while a file is read name it, with the line for LMK files ("apes.lmk, line 12:
// Error in reading coordinates: 0.1 0.2 0.3"); warnings meanwhile are held back and shown as
// one box after a good read, or become part of the error (io/FileMessages.h).
struct TLoadedData {
    bool ok = false;
    std::string message;
    std::unique_ptr<TdataList> DataList;
    int nLM = 0;
    int nSpecimens = 0;
    std::unique_ptr<TStringList> OTULabels;
};

struct TLoadedReference {
    bool ok = false;
    std::string message;
    std::unique_ptr<TSpecimen> RefSpecimen;
    int nLM = 0;
};

struct TLoadedSpecimens {
    bool ok = false;
    std::string message;
    std::unique_ptr<TdataList> list;
    int nLM = 0;
    int nSpecimens = 0;
};

// Reads a data file (.LMK or .VNX); other extensions raise "Invalid file extension for data
// file: <ext>", 3-D data raise "Error in file,\nprogram not yet ready for 3D data".
// With a missing value, the word NA on a coordinate line reads as that value.
TLoadedData LoadDataFile(const std::string& fileName, const std::string& missingValue = "");
// Reads the first configuration of a .LMK or .VNX file; other extensions raise "Unknown file
// extension: <ext>"; a 3-D reference is refused like 3-D data. A file without any configuration
// gives ok = false.
TLoadedReference LoadReferenceFile(const std::string& fileName);
// Reads a list of configurations (the HTU images) from a .LMK or .VNX file.
TLoadedSpecimens LoadSpecimenFile(const std::string& fileName);
