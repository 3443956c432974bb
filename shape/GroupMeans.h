#pragma once
#include <cstddef>
#include <vector>

// Means of groups of configurations. Each configuration is one row of p * k coordinates (p
// points in k dimensions, point by point); the same routine averages any rows, such as the
// partial-warp scores of the specimens, which are linear in the coordinates.
struct TGroupMeans {
    int nGroups = 0;
    int nVars = 0;
    std::vector<double> means;     // nGroups x nVars, row-major
    std::vector<int> counts;       // rows per group
    std::vector<double> distances; // per row: Euclidean distance to its group's mean
    std::vector<double> variances; // per group: mean squared distance of its rows to its mean

    const double* mean(int g) const { return means.data() + std::size_t(g) * std::size_t(nVars); }
};

// rows: nRows x nVars, row-major; groupOf: the group (0 .. nGroups - 1) of each row. Raises
// ElmkException when a row has no group or a group has no row.
TGroupMeans ComputeGroupMeans(const std::vector<double>& rows, int nVars,
                              const std::vector<int>& groupOf, int nGroups);
