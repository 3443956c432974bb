#pragma once
#include <string>
#include <vector>

// Principal and partial warps of configurations of p landmarks in k dimensions (k = 2 or 3):
// row-major p x k blocks, landmark-major (x1, y1, z1, x2, ...); n configurations are n rows of
// p * k values.

// The principal warps of a consensus: the eigenvectors of its bending energy matrix with
// non-zero eigenvalues, p - k - 1 of them (the other k + 1 are the affine maps).
struct TPrincipalWarpsK {
    int p = 0, k = 2;
    std::vector<double> bending;  // p x p: the bending energy matrix (SplineK)
    std::vector<double> energies; // the count() non-zero eigenvalues, non-increasing
    std::vector<double> warps;    // p x count(): column j is the unit vector of energies[j]
    int count() const { return p - k - 1; }
};
// A consensus on one line (2-D) or plane (3-D), or with coincident landmarks, raises
// ElmkException (CheckSplineSourceK).
TPrincipalWarpsK PrincipalWarpsK(const std::vector<double>& consensus, int p, int k);

// The partial-warp scores of n aligned configurations: n x (k count()), row-major; the scores
// of warp j are in columns j k .. j k + k - 1, one per coordinate (x, y[, z]): the deviations
// of that coordinate from the consensus projected onto the warp.
std::vector<double> PartialWarpScoresK(const std::vector<double>& aligned, int n,
                                       const std::vector<double>& consensus,
                                       const TPrincipalWarpsK& warps);

// The labels of the columns of the partial-warp scores followed by `uniform` uniform scores:
// "1X", "1Y", ["1Z",] "2X", ..., then "UniX", "UniY" in 2-D or "Uni1" .. "Uni5" in 3-D.
std::vector<std::string> WarpScoreLabelsK(int p, int k, int uniform);
