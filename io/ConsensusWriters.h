#pragma once
#include "core/Specimen.h"

#include <string>

// Writes the consensus configuration (nLM landmarks) as LMK when the name ends in .LMK, else in
// the VNX layout; the data file name goes into its ID or comment line.
void WriteConsensusFile(const std::string& fileName, const TSpecimen& consensus, int nLM,
                        const std::string& dataFileName);

// Writes the aligned specimens (nLM landmarks each) as LMK or VNX by the extension; any other
// extension raises "Unknown data file type" before anything is created. An LMK specimen carries
// its ID (its number when it has none) and its IMAGE= when it has a picture.
void WriteAlignedSpecimens(const std::string& fileName, const TdataList& aligned, int nLM);
