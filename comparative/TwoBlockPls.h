#pragma once
#include "comparative/LandmarkBlocks.h"
#include "comparative/Permutations.h"
#include "comparative/PhyloTree.h"
#include "comparative/TipData.h"

#include <cstdint>
#include <optional>
#include <vector>

// Two-block partial least squares between blocks of landmarks of the same configurations
// (Rohlf & Corti 2000, Systematic Biology 49: 740-753), on a tree in its phylogenetic form
// (Adams & Felice 2014, PLoS ONE 9: e94335): each block's coordinates Z are the tips less their
// mean, and on a tree C^-1/2 (Y - 1a') with a the GLS mean and C^-1/2 the symmetric inverse
// root. u and v, the first singular vectors of Z1' Z2, give the scores t1 = Z1 u and t2 = Z2 v;
// r_PLS is their correlation.
struct PlsPair {
    int first = 0, second = 0;     // blocks (0-based), first < second
    double r = 0;                  // r_PLS
    double covarianceShare = 0;    // the first singular value² over the sum of all of them squared
    double P = 1;                  // (permuted r >= r, the observed included) / (permutations + 1)
    std::optional<double> Z;       // EffectSize of r among the permuted values; none if one is <= 0
    std::vector<double> firstAxis; // u, a weight per coordinate of the first block
    std::vector<double> secondAxis; // v; signs such that u's largest weight is positive
    std::vector<double> firstScores, secondScores; // t1 and t2, a value per OTU
};

struct PlsTest {
    std::vector<PlsPair> pairs; // every pair of blocks: (1, 2), (1, 3), .., (2, 3), ..
    double meanR = 0;           // the mean r_PLS of the pairs
    double P = 1;               // of the mean r, on the same permutations
    std::optional<double> Z;
    int permutations = 0; // done; fewer than asked when cancelled
    std::uint64_t seed = 0;
    bool cancelled = false;
};

// tree null: without a tree. Each permutation gives the rows of every block but the first to
// other OTUs, block after block from one generator started at `seed` (ShuffleRows): for two
// blocks, the OTUs of the second are shuffled. O(n m) per point of the root's rule
// (TreeInverseRoot, to `rootTolerance`), then O(n m1 m2) per pair and permutation. Raises
// ElmkException for blocks CheckLandmarkBlocks refuses, a tree of another number of tips, and
// blocks without covariation.
PlsTest TestTwoBlockPls(const TipData& tips, const LandmarkBlocks& blocks, const PhyloTree* tree,
                        int permutations, std::uint64_t seed,
                        const PermutationProgress& progress = {}, double rootTolerance = 1e-12);
