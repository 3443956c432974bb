#pragma once
#include <cstddef>
#include <vector>

// The aligned coordinates of the tips: one row of p * k values per OTU (OTU j is row j - 1), in
// the order of aligned.lmk (1X, 1Y, 2X, 2Y, ... for k = 2).
struct TipData {
    int nTips = 0;
    int nLandmarks = 0; // p
    int nDims = 0;      // k
    std::vector<double> values;

    int nVars() const { return nLandmarks * nDims; }
    const double* row(int r) const { return values.data() + std::size_t(r) * nVars(); }
};
