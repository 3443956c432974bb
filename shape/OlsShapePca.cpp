/*
 * Centres the rows, forms their covariance, and keeps the leading eigenvectors with non-zero
 * variance as loadings. Scores come from the same projection that serves other rows, so both share
 * one mean and one set of axes. ShapeAtScores goes the opposite way, from scores back to
 * coordinates.
 */
#include "shape/OlsShapePca.h"

#include "core/ElmkException.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/EigenSym.h"

#include <algorithm>

namespace {

// Eigenvalues below this share of the largest are rounding noise of components that are zero.
constexpr double kZeroVariance = 1e-10;

std::vector<double> ColumnMeans(const ShapeRows& rows) {
    const int v = rows.nVars();
    std::vector<double> mean(std::size_t(v), 0.0);
    for (int r = 0; r < rows.nRows; ++r) {
        const double* x = rows.row(r);
        for (int j = 0; j < v; ++j)
            mean[std::size_t(j)] += x[j];
    }
    for (double& m : mean)
        m /= rows.nRows;
    return mean;
}

// The lower triangle summed row by row over the centred rows, then mirrored.
Tmatrix Covariance(const ShapeRows& rows, const std::vector<double>& mean) {
    const int v = rows.nVars();
    std::vector<double> sums(std::size_t(v) * std::size_t(v), 0.0);
    std::vector<double> c(static_cast<std::size_t>(v));
    for (int r = 0; r < rows.nRows; ++r) {
        const double* x = rows.row(r);
        for (int j = 0; j < v; ++j)
            c[std::size_t(j)] = x[j] - mean[std::size_t(j)];
        for (int i = 0; i < v; ++i) {
            double* s = sums.data() + std::size_t(i) * std::size_t(v);
            const double ci = c[std::size_t(i)];
            for (int j = 0; j <= i; ++j)
                s[j] += ci * c[std::size_t(j)];
        }
    }
    // Matrix indices start at 1 and those of `sums` at 0. Only entries with j <= i were summed, so
    // the upper half has to be copied from them.
    Tmatrix cov("Shape covariance", Tkind::Rectangular, v, v);
    for (int i = 1; i <= v; ++i)
        for (int j = 1; j <= i; ++j) {
            const double s = sums[std::size_t(i - 1) * std::size_t(v) + std::size_t(j - 1)];
            cov.at(i, j) = cov.at(j, i) = s / (rows.nRows - 1);
        }
    return cov;
}

// Relies on eigenvalues in descending order: the first is taken as the largest, and counting stops
// at the first one too small. If the largest is 0.002, the cutoff is 2e-13. Identical rows, whose
// largest is 0, give no components.
int NonZeroComponents(const TVect& d, int most) {
    const double largest = d.n() > 0 ? d.geti(1) : 0.0;
    int m = 0;
    while (m < most && largest > 0 && d.geti(m + 1) > kZeroVariance * largest)
        ++m;
    return m;
}

} // namespace

// Ten configurations of 5 landmarks in the plane lose 2 + 1 + 1 = 4 dimensions, leaving min(9, 10
// - 4) = 6. The outer max is for very small sets: one landmark in the plane would give 2 - 4 = -2.
int MaxShapeComponents(int nRows, int nLM, int nDims) {
    const int removed = nDims + nDims * (nDims - 1) / 2 + 1;
    return std::max(0, std::min(nRows - 1, nLM * nDims - removed));
}

ShapePca OlsShapePca(const ShapeRows& rows) {
    if (rows.nRows < 2) throw ElmkException("Need at least two specimens");
    // row() is plain pointer arithmetic, so the length must be verified before the rows are read.
    if (rows.values.size() != std::size_t(rows.nRows) * std::size_t(rows.nVars()))
        ThrowSubscript("OlsShapePca", rows.nRows, rows.nVars());
    const int v = rows.nVars();
    ShapePca pca;
    pca.nVars = v;
    pca.mean = ColumnMeans(rows);
    const Tmatrix cov = Covariance(rows, pca.mean);
    Tmatrix E("Shape loadings", Tkind::Rectangular, v, v);
    TVect d(v);
    EigenSym(v, cov, E, d);
    const int m = NonZeroComponents(d, MaxShapeComponents(rows.nRows, rows.nLM, rows.nDims));
    pca.nComponents = m;
    for (int j = 1; j <= m; ++j)
        pca.eigenvalues.push_back(d.geti(j));
    // Stored with one row per variable and m values in it, so the columns of E past m are dropped.
    pca.loadings.resize(std::size_t(v) * std::size_t(m));
    for (int i = 1; i <= v; ++i)
        for (int j = 1; j <= m; ++j)
            pca.loadings[std::size_t(i - 1) * std::size_t(m) + std::size_t(j - 1)] = E.at(i, j);
    // ProjectOnComponents reads nVars, mean, nComponents and loadings from pca, so all four must
    // be set by now.
    pca.scores = ProjectOnComponents(pca, rows);
    pca.nScores = rows.nRows;
    FixComponentSigns(pca);
    return pca;
}

std::vector<double> ProjectOnComponents(const ShapePca& pca, const ShapeRows& rows) {
    if (rows.nVars() != pca.nVars) ThrowSubscript("ProjectOnComponents", rows.nVars());
    const std::size_t m = std::size_t(pca.nComponents);
    std::vector<double> scores(std::size_t(rows.nRows) * m, 0.0);
    for (int r = 0; r < rows.nRows; ++r) {
        const double* x = rows.row(r);
        double* s = scores.data() + std::size_t(r) * m;
        for (int i = 0; i < pca.nVars; ++i) {
            // Centred on the mean of the analysed rows, not of the rows passed in; this puts other
            // rows in the same space.
            const double c = x[i] - pca.mean[std::size_t(i)];
            const double* l = pca.loadings.data() + std::size_t(i) * m;
            for (std::size_t j = 0; j < m; ++j)
                s[j] += c * l[j];
        }
    }
    return scores;
}

// With mean (1, 2), a single loading (0.6, 0.8) and score 5, the shape is (4, 6); projecting that
// gives 3 * 0.6 + 4 * 0.8 = 5 again. An empty `scores` returns the mean.
std::vector<double> ShapeAtScores(const ShapePca& pca, const std::vector<double>& scores) {
    if (scores.size() > std::size_t(pca.nComponents))
        ThrowSubscript("ShapeAtScores", int(scores.size()));
    std::vector<double> shape = pca.mean;
    for (int i = 0; i < pca.nVars; ++i)
        for (std::size_t j = 0; j < scores.size(); ++j)
            shape[std::size_t(i)] += scores[j] * pca.loading(i, int(j));
    return shape;
}
