#pragma once
#include <cstddef>
#include <vector>

// Principal components of shape: n configurations of p points in k dimensions, each one row of
// p * k coordinates in the order of aligned.lmk (1X, 1Y, 2X, 2Y, ... for k = 2). Filled by the
// ordinary PCA (OLS mean, covariance with n - 1) and by the phylogenetic PCA (GLS mean, the
// evolutionary rate matrix); both keep only the components with non-zero variance.
struct ShapePca {
    int nVars = 0;                   // p * k
    int nComponents = 0;             // m, the components kept
    std::vector<double> mean;        // nVars
    std::vector<double> eigenvalues; // m, largest first
    std::vector<double> loadings;    // nVars x m, row-major: loadings[v * m + j]
    int nScores = 0;                 // rows of scores
    std::vector<double> scores;      // nScores x m, row-major: (row - mean) . component j

    double loading(int v, int j) const { return loadings[std::size_t(v) * nComponents + j]; }
    double score(int r, int j) const { return scores[std::size_t(r) * nComponents + j]; }
    // Eigenvalue j as a percentage of the sum of the kept eigenvalues, and the running sum.
    double percent(int j) const;
    double cumulativePercent(int j) const;
};

// Makes the results reproducible whatever the eigen solver returned: each component's
// largest-magnitude loading becomes positive, flipping that component's loadings and scores.
void FixComponentSigns(ShapePca& pca);
