#pragma once
#include "shape/ShapePca.h"

#include <vector>

// Configurations as rows of p * k coordinates (1X, 1Y, 2X, 2Y, ... for k = 2), row-major.
struct ShapeRows {
    int nRows = 0;
    int nLM = 0;                // p
    int nDims = 0;              // k
    std::vector<double> values; // nRows x (nLM * nDims)

    int nVars() const { return nLM * nDims; }
    const double* row(int r) const { return values.data() + std::size_t(r) * std::size_t(nVars()); }
};

// The most components aligned configurations can vary in: n - 1, and p * k less the dimensions
// that superimposition removes (k of position, k(k - 1) / 2 of rotation and one of size).
int MaxShapeComponents(int nRows, int nLM, int nDims);

// The ordinary PCA of the rows: the mean, the covariance with n - 1 in the denominator, its
// eigenvectors as loadings and the rows' scores, with the sign rule of FixComponentSigns. Keeps
// the components whose variance is not zero (relative to the largest), at most
// MaxShapeComponents. Fewer than two rows raise ElmkException.
ShapePca OlsShapePca(const ShapeRows& rows);

// The scores of other rows (HTU estimates, say) on the components: (row - mean) . loadings,
// nRows x m row-major.
std::vector<double> ProjectOnComponents(const ShapePca& pca, const ShapeRows& rows);

// The configuration at a point of the space: the mean plus the scores times the loadings. `scores`
// holds one value per component, or fewer (the rest taken as 0).
std::vector<double> ShapeAtScores(const ShapePca& pca, const std::vector<double>& scores);
