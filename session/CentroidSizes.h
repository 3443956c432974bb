#pragma once
#include "core/Specimen.h"
#include "session/SpecimenGroups.h"

#include <string>
#include <vector>

// The centroid size of a specimen: the square root of the summed squared distances of its
// points to their centroid, in the file's units (a SCALE= line multiplies the coordinates).
double CentroidSize(const TSpecimen& s);

// The sizes of the OTUs: each specimen's, a group's being the mean of its specimens'.
struct CentroidSizes {
    std::vector<double> specimens;     // per specimen of the data
    std::vector<double> otus;          // per OTU
    std::vector<int> counts;           // specimens per OTU
    std::string unit;                  // "pixels", "SCALE= units" or "data units"
    std::vector<std::string> unscaled; // IDs of specimens without SCALE= when others have one
};

// groups null: every specimen is an OTU. `pixels`: the data come from a file of digitized
// images (TPS), whose coordinates without SCALE= are pixels.
CentroidSizes ComputeCentroidSizes(const TdataList& data, const TSpecimenGroups* groups,
                                   bool pixels);
