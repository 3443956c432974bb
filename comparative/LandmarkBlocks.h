#pragma once
#include <vector>

// Sets of landmarks of the same configurations, by landmark number (1-based).
using LandmarkBlocks = std::vector<std::vector<int>>;

// Raises ElmkException unless there are at least two blocks, none of them empty, every number
// is a landmark (1 .. nLandmarks) and no landmark is named twice (in one block or in two).
void CheckLandmarkBlocks(const LandmarkBlocks& blocks, int nLandmarks);

// The 0-based columns of a block's coordinates in a row of p * k values (landmark l's k
// coordinates are columns (l - 1) k .. l k - 1), in the block's order.
std::vector<int> BlockColumns(const std::vector<int>& block, int nDims);

// The n x columns.size() matrix of those columns of X (n x width, row-major).
std::vector<double> SelectColumns(const std::vector<double>& X, int width,
                                  const std::vector<int>& columns);
