#pragma once
#include "comparative/LandmarkBlocks.h"
#include "comparative/Permutations.h"
#include "comparative/PhyloTree.h"
#include "comparative/TipData.h"

#include <cstdint>
#include <optional>
#include <vector>

// Rates of shape evolution of blocks of landmarks under Brownian motion on the tree (Denton &
// Adams 2015, Evolution 69: 2425-2440): block b's rate is tr(x_b' C^-1 x_b) / (n m_b), x_b the
// GLS residuals of its m_b coordinates. The statistic is the largest rate over the smallest.
// It is tested by dealing the blocks' landmarks out to the blocks again at random, each block
// keeping its number of landmarks: the null hypothesis that every landmark evolves at the same
// rate whatever its block.
struct BlockRatesTest {
    std::vector<double> rates; // by block
    double ratio = 1;          // the largest rate over the smallest
    double P = 1; // (permuted ratios >= ratio, the observed included) / (permutations + 1)
    std::optional<double> Z; // EffectSize of the ratio among the permuted ones
    int permutations = 0;    // done; fewer than asked when cancelled
    std::uint64_t seed = 0;
    bool cancelled = false;
};

// The landmarks of all the blocks, in the blocks' order, are shuffled by ShuffleRows with a
// generator started from `seed`; the first ones go to the first block, and so on. O(n m²) for
// the fit (by the contrasts, no root needed), then O(landmarks) per permutation. Raises
// ElmkException for blocks that CheckLandmarkBlocks refuses and for a block whose shape does
// not vary.
BlockRatesTest TestBlockRates(const PhyloTree& tree, const TipData& tips,
                              const LandmarkBlocks& blocks, int permutations, std::uint64_t seed,
                              const PermutationProgress& progress = {});
