#pragma once
#include "comparative/Permutations.h"
#include "comparative/PhyloTree.h"
#include "comparative/TipData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rates of shape evolution among groups of tips under Brownian motion (Adams 2014, Systematic
// Biology 63: 166-177): with x_c = Y - 1a' (a the GLS mean) and d_i² = |row i of C^-1/2 x_c|²
// (the symmetric inverse root), the rate of group g is sigma²_g = mean of d_i² over its tips / m
// for m shape coordinates, and that of all the tips sum(d_i²) / (n m). The statistic is the
// largest ratio of two groups' rates, tested by giving the d_i² to other tips.
struct RatePair {
    int first = 0, second = 0; // groups, first < second
    double ratio = 1;          // the larger of their two rates over the smaller
    double P = 1;
    std::optional<double> Z;
};

struct GroupRatesTest {
    std::vector<std::string> groups; // in the order of their names
    std::vector<int> tips;           // by group
    std::vector<double> rates;       // sigma²_g, by group
    double rateAll = 0;              // sigma² of all the tips
    double ratio = 1;                // the largest rate over the smallest
    double P = 1; // (permuted ratios >= ratio, the observed included) / (permutations + 1)
    std::optional<double> Z;     // EffectSize of the ratio among the permuted ones
    std::vector<RatePair> pairs; // every pair of groups, with the same permutations
    int permutations = 0;        // done; fewer than asked when cancelled
    std::uint64_t seed = 0;
    bool cancelled = false;
};

// groupOf: the group of each tip (OTU i + 1 at i); an empty name is a tip without a group, which
// is refused, as are fewer than two groups. The d_i² are shuffled among the tips `permutations`
// times by a generator started from `seed` (ShuffleRows). O(n m) per point of the root's rule
// (TreeInverseRoot, to `rootTolerance`), then O(n + groups²) per permutation.
GroupRatesTest TestGroupRates(const PhyloTree& tree, const TipData& tips,
                              const std::vector<std::string>& groupOf, int permutations,
                              std::uint64_t seed, const PermutationProgress& progress = {},
                              double rootTolerance = 1e-12);
