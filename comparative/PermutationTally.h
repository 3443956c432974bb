#pragma once
#include "comparative/Permutations.h"

#include <functional>
#include <optional>
#include <vector>

// The permuted values of several statistics tested on the same permutations, and how many of
// them reached the observed values.
struct PermutationTally {
    std::vector<double> observed;
    std::vector<int> asLarge; // by statistic, the observed value included
    std::vector<std::vector<double>> permuted;
    int permutations = 0; // done; fewer than asked when cancelled
    bool cancelled = false;

    // (permuted values >= the observed, the observed included) / (permutations + 1).
    double P(std::size_t s) const { return double(asLarge[s]) / (permutations + 1); }
    // EffectSize of the observed value among the permuted ones.
    std::optional<double> Z(std::size_t s) const { return EffectSize(observed[s], permuted[s]); }
};

// Calls `permuted` for each of `permutations` permutations (it draws the permutation and
// returns the statistics, in the order of `observed`), and `progress` after each block of them.
// Rounding apart, a permuted value equal to the observed one counts as at least as large.
PermutationTally TallyPermutations(std::vector<double> observed, int permutations,
                                   const std::function<std::vector<double>()>& permuted,
                                   const PermutationProgress& progress);
