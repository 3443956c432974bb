#include "comparative/PermutationTally.h"

#include "core/ElmkException.h"

#include <cmath>

PermutationTally TallyPermutations(std::vector<double> observed, int permutations,
                                   const std::function<std::vector<double>()>& permuted,
                                   const PermutationProgress& progress) {
    if (permutations < 0) throw ElmkException("The number of permutations cannot be negative");
    PermutationTally t;
    t.asLarge.assign(observed.size(), 1);
    t.permuted.resize(observed.size());
    t.observed = std::move(observed);
    for (int i = 1; i <= permutations; ++i) {
        const std::vector<double> values = permuted();
        for (std::size_t s = 0; s < values.size(); ++s) {
            if (values[s] >= t.observed[s] - 1e-10 * std::fabs(t.observed[s])) ++t.asLarge[s];
            t.permuted[s].push_back(values[s]);
        }
        t.permutations = i;
        if (progress && (i % kProgressBlock == 0 || i == permutations) && !progress(i)) {
            t.cancelled = i < permutations;
            break;
        }
    }
    return t;
}
