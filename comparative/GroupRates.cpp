#include "comparative/GroupRates.h"

#include "comparative/GlsResiduals.h"
#include "comparative/PermutationTally.h"
#include "core/ElmkException.h"

#include <algorithm>
#include <numeric>

namespace {

// The tips' groups as numbers into the sorted names, so that the result does not depend on the
// order of the tips.
struct Grouping {
    std::vector<std::string> names;
    std::vector<int> of; // by tip
    std::vector<int> sizes;
};

Grouping GroupTips(const std::vector<std::string>& groupOf, int nTips) {
    if (int(groupOf.size()) != nTips)
        throw ElmkException("There are " + std::to_string(nTips) + " OTUs but " +
                            std::to_string(groupOf.size()) + " group labels");
    Grouping g;
    for (int i = 0; i < nTips; ++i) {
        const std::string& name = groupOf[std::size_t(i)];
        if (name.empty())
            throw ElmkException("OTU " + std::to_string(i + 1) + " belongs to no group");
        g.names.push_back(name);
    }
    std::sort(g.names.begin(), g.names.end());
    g.names.erase(std::unique(g.names.begin(), g.names.end()), g.names.end());
    if (g.names.size() < 2) throw ElmkException("Comparing rates needs at least two groups");
    g.sizes.assign(g.names.size(), 0);
    for (const std::string& name : groupOf) {
        const auto at = std::lower_bound(g.names.begin(), g.names.end(), name);
        g.of.push_back(int(at - g.names.begin()));
        ++g.sizes[std::size_t(g.of.back())];
    }
    return g;
}

// d_i² = |row i of C^-1/2 x_c|².
std::vector<double> SquaredDistances(const PhyloTree& tree, const TipData& tips, double tolerance) {
    const int m = tips.nVars();
    const std::vector<double> w = WhitenedResiduals(tree, tips.values, m, tolerance);
    std::vector<double> d2(std::size_t(tips.nTips), 0.0);
    for (std::size_t i = 0; i < d2.size(); ++i)
        for (std::size_t v = 0; v < std::size_t(m); ++v)
            d2[i] += w[i * std::size_t(m) + v] * w[i * std::size_t(m) + v];
    return d2;
}

// sigma²_g when tip i takes d2[rowOf[i]] (d2[i] when rowOf is null).
void GroupRatesOf(const Grouping& g, const std::vector<double>& d2, const int* rowOf, int m,
                  std::vector<double>& rates) {
    rates.assign(g.names.size(), 0.0);
    for (std::size_t i = 0; i < d2.size(); ++i)
        rates[std::size_t(g.of[i])] += d2[rowOf ? std::size_t(rowOf[i]) : i];
    for (std::size_t k = 0; k < rates.size(); ++k)
        rates[k] /= double(g.sizes[k]) * m;
}

double LargerOverSmaller(double a, double b) {
    return std::max(a, b) / std::min(a, b);
}

double LargestRatio(const std::vector<double>& rates) {
    const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
    return *high / *low;
}

// The statistics a permutation is compared on: the largest ratio, then every pair's.
std::vector<double> Ratios(const std::vector<double>& rates) {
    std::vector<double> out{LargestRatio(rates)};
    for (std::size_t a = 0; a < rates.size(); ++a)
        for (std::size_t b = a + 1; b < rates.size(); ++b)
            out.push_back(LargerOverSmaller(rates[a], rates[b]));
    return out;
}

void FillResult(GroupRatesTest& test, const PermutationTally& tally) {
    test.permutations = tally.permutations;
    test.cancelled = tally.cancelled;
    test.ratio = tally.observed[0];
    test.P = tally.P(0);
    test.Z = tally.Z(0);
    std::size_t s = 1;
    for (int a = 0; a < int(test.groups.size()); ++a)
        for (int b = a + 1; b < int(test.groups.size()); ++b, ++s)
            test.pairs.push_back({a, b, tally.observed[s], tally.P(s), tally.Z(s)});
}

} // namespace

GroupRatesTest TestGroupRates(const PhyloTree& tree, const TipData& tips,
                              const std::vector<std::string>& groupOf, int permutations,
                              std::uint64_t seed, const PermutationProgress& progress,
                              double rootTolerance) {
    const Grouping g = GroupTips(groupOf, tips.nTips);
    const std::vector<double> d2 = SquaredDistances(tree, tips, rootTolerance);
    const int m = tips.nVars();
    GroupRatesTest test;
    test.seed = seed;
    test.groups = g.names;
    test.tips = g.sizes;
    GroupRatesOf(g, d2, nullptr, m, test.rates);
    test.rateAll = std::accumulate(d2.begin(), d2.end(), 0.0) / (double(tips.nTips) * m);
    if (!(*std::min_element(test.rates.begin(), test.rates.end()) > 0))
        throw ElmkException("The shapes of a group do not vary: the ratio of rates is undefined");
    std::vector<int> rows(std::size_t(tips.nTips));
    std::iota(rows.begin(), rows.end(), 0);
    std::mt19937_64 gen(seed);
    std::vector<double> rates;
    const auto permuted = [&] {
        ShuffleRows(rows, gen);
        GroupRatesOf(g, d2, rows.data(), m, rates);
        return Ratios(rates);
    };
    FillResult(test, TallyPermutations(Ratios(test.rates), permutations, permuted, progress));
    return test;
}
