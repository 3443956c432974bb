#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A 2-D specimen from points, with its centroid, size and bounds computed.
std::unique_ptr<TSpecimen> MakeSpecimen(const std::vector<std::pair<double, double>>& pts,
                                        const std::string& id = "");
// A data list of specimens.
std::unique_ptr<TdataList> MakeList(const std::vector<std::vector<std::pair<double, double>>>& s);

// Reads the simple LMK files of the shared data sets ("LM=n", n lines "x y", "ID=...").
// Returns null when the file is missing.
std::unique_ptr<TdataList> ReadSimpleLmk(const std::string& path);
std::string ApesPath();

// Collects report lines.
struct ReportLines {
    std::vector<std::string> lines;
    AddProc sink() {
        return [this](const std::string& s) { lines.push_back(s); };
    }
};

// Captures the warning box for its lifetime.
struct WarningCapture {
    WarningCapture();
    ~WarningCapture();
    std::vector<std::string> messages;
};
