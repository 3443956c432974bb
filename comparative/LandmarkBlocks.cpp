#include "comparative/LandmarkBlocks.h"

#include "core/ElmkException.h"

#include <string>

void CheckLandmarkBlocks(const LandmarkBlocks& blocks, int nLandmarks) {
    if (blocks.size() < 2) throw ElmkException("At least two blocks of landmarks are needed");
    std::vector<int> blockOf(std::size_t(nLandmarks) + 1, 0);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].empty())
            throw ElmkException("Block " + std::to_string(b + 1) + " has no landmarks");
        for (int l : blocks[b]) {
            if (l < 1 || l > nLandmarks)
                throw ElmkException("There is no landmark " + std::to_string(l) + " (there are " +
                                    std::to_string(nLandmarks) + ")");
            if (blockOf[std::size_t(l)] != 0)
                throw ElmkException("Landmark " + std::to_string(l) +
                                    " is named twice in the blocks");
            blockOf[std::size_t(l)] = int(b) + 1;
        }
    }
}

std::vector<int> BlockColumns(const std::vector<int>& block, int nDims) {
    std::vector<int> columns;
    for (int l : block)
        for (int d = 0; d < nDims; ++d)
            columns.push_back((l - 1) * nDims + d);
    return columns;
}

std::vector<double> SelectColumns(const std::vector<double>& X, int width,
                                  const std::vector<int>& columns) {
    const std::size_t n = X.size() / std::size_t(width), w = columns.size();
    std::vector<double> out(n * w);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < w; ++c)
            out[i * w + c] = X[i * std::size_t(width) + std::size_t(columns[c])];
    return out;
}
