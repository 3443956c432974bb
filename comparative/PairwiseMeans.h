#pragma once
#include "comparative/LeastSquaresMeans.h"
#include "comparative/Permutations.h"
#include "comparative/ShapeModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PairwiseRow {
    std::string group1, group2;
    double d = 0; // Procrustes distance between the two least-squares means
    std::optional<double> Z;
    double P = 1;
};

struct PairwiseTest {
    std::string factor;
    std::vector<std::string> levels;
    std::vector<double> means;      // the least-squares means, a row per level, m columns
    std::vector<PairwiseRow> pairs; // (1, 2), (1, 3), ..., (2, 3), ... in the levels' order
    int permutations = 0;           // done; fewer than asked when cancelled
    std::uint64_t seed = 0;
    bool cancelled = false;
};

// The distances between the least-squares means (LeastSquaresMeanRows) of the levels of a
// factor of the model, tested by RRPP (Collyer, Sekora & Adams 2015): the residuals of the
// model without the terms that contain the factor, in the space transformed by W = C^-1/2, are
// given to other OTUs (the row orders of TestShapeModel for the same seed) and added to that
// model's fitted values; the whole model is fitted again and the means and distances
// recomputed. P = (1 + the number of permuted distances at least the observed) /
// (permutations + 1); Z is EffectSize of the observed distance among the permuted. `formula`
// and `table` are those the model's design was built from. Raises ElmkException as
// LeastSquaresMeanRows does.
PairwiseTest TestPairwise(const ShapeModel& model, const ModelFormula& formula,
                          const VariableTable& table, const std::string& factor, int permutations,
                          std::uint64_t seed, const PermutationProgress& progress = {});
