#include "comparative/BlockRates.h"

#include "comparative/PermutationTally.h"
#include "comparative/PruningPlan.h"
#include "comparative/TreeGls.h"
#include "core/ElmkException.h"

#include <algorithm>
#include <numeric>

namespace {

// tr(x_l' C^-1 x_l) of each landmark l (0-based): the diagonal of Xc' C^-1 Xc, summed over its
// coordinates.
std::vector<double> LandmarkSquares(const PhyloTree& tree, const TipData& tips) {
    const TreeGls gls = FitTreeGls(tree, MakePruningPlan(tree), tips);
    std::vector<double> squares(std::size_t(tips.nLandmarks), 0.0);
    for (int v = 0; v < tips.nVars(); ++v)
        squares[std::size_t(v / tips.nDims)] +=
            gls.crossProducts[std::size_t(v) * std::size_t(tips.nVars()) + std::size_t(v)];
    return squares;
}

// The rate of each block when its landmarks are landmarks[start_b .. start_b + size_b).
std::vector<double> RatesOf(const std::vector<double>& squares, const std::vector<int>& landmarks,
                            const LandmarkBlocks& blocks, double tipsTimesDims) {
    std::vector<double> rates;
    std::size_t next = 0;
    for (const std::vector<int>& block : blocks) {
        double s = 0;
        for (std::size_t j = 0; j < block.size(); ++j)
            s += squares[std::size_t(landmarks[next++])];
        rates.push_back(s / (tipsTimesDims * double(block.size())));
    }
    return rates;
}

double LargestRatio(const std::vector<double>& rates) {
    const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
    return *high / *low;
}

} // namespace

BlockRatesTest TestBlockRates(const PhyloTree& tree, const TipData& tips,
                              const LandmarkBlocks& blocks, int permutations, std::uint64_t seed,
                              const PermutationProgress& progress) {
    CheckLandmarkBlocks(blocks, tips.nLandmarks);
    const std::vector<double> squares = LandmarkSquares(tree, tips);
    std::vector<int> landmarks; // 0-based, block after block
    for (const std::vector<int>& block : blocks)
        for (int l : block)
            landmarks.push_back(l - 1);
    const double scale = double(tips.nTips) * tips.nDims;
    BlockRatesTest test;
    test.seed = seed;
    test.rates = RatesOf(squares, landmarks, blocks, scale);
    if (!(*std::min_element(test.rates.begin(), test.rates.end()) > 0))
        throw ElmkException("The shape of a block does not vary: the ratio of rates is undefined");
    test.ratio = LargestRatio(test.rates);
    std::mt19937_64 gen(seed);
    const auto permuted = [&] {
        ShuffleRows(landmarks, gen);
        return std::vector<double>{LargestRatio(RatesOf(squares, landmarks, blocks, scale))};
    };
    const PermutationTally tally =
        TallyPermutations({test.ratio}, permutations, permuted, progress);
    test.permutations = tally.permutations;
    test.cancelled = tally.cancelled;
    test.P = tally.P(0);
    test.Z = tally.Z(0);
    return test;
}
