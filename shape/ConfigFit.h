#pragma once
#include <vector>

// Superimposition of configurations of p points in k dimensions (row-major p x k blocks).
// Rotations are found in closed form for k = 2 and by ProcrustesFitK (SVD, no reflection) for
// k = 3; other k raise ElmkException.

// The similarity (translation, rotation, scaling) that fits one configuration onto another.
struct TSimilarity {
    int k = 2;
    std::vector<double> from, to; // the centroids
    double a = 1, b = 0;          // scale times cosine and sine of the rotation (k = 2)
    std::vector<double> linear;   // scale times the rotation, k x k, points as rows (k = 3)
    // Points (row-major, k per point) moved by it.
    std::vector<double> apply(const std::vector<double>& points) const;
};

// The least-squares similarity of Y (p x k) onto X, without reflection.
TSimilarity SimilarityOnto(const std::vector<double>& Y, const std::vector<double>& X, int p,
                           int k);

// Y (p x k) fitted onto X by translation, rotation and scaling, least squares, no reflection.
std::vector<double> FitOnto(const std::vector<double>& Y, const std::vector<double>& X, int p,
                            int k);

// The consensus of n configurations (rows of p * k) by generalized Procrustes analysis: centred,
// of unit size, iterated until the sum of squared changes is below `tolerance` or after
// `maxPasses` passes.
std::vector<double> ProcrustesMean(const std::vector<double>& rows, int n, int p, int k,
                                   double tolerance = 1e-7, int maxPasses = 16);

// The Procrustes sum of squares of n configurations about their consensus (from ProcrustesMean):
// each centred, of unit size and rotated onto the consensus; the sum of their squared distances
// to their mean.
double ProcrustesSumOfSquares(const std::vector<double>& rows, int n, int p, int k,
                              const std::vector<double>& consensus);

// Sum of squared differences of two blocks.
double SquaredDifference(const std::vector<double>& a, const std::vector<double>& b);
