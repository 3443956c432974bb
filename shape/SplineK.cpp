/*
 * Computes thin-plate splines for p landmarks in two or three dimensions by setting up one
 * bordered linear system and solving it densely. The source is checked first for coincident or
 * flat landmarks, then kernel values and coordinates fill the matrix. The right-hand side decides
 * the result: unit vectors give the inverse or its leading block, while target coordinates give
 * the coefficients that map further points. Nothing is kept between calls, so every inverse,
 * bending energy or mapping repeats the check and the solve.
 */
#include "shape/SplineK.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/DenseSolve.h"

#include <cmath>

namespace {
const char* const kSingular = "The thin-plate spline cannot be computed: points coincide or "
                              "lie on one line";

double SquaredDistance(const double* a, const double* b, int k) {
    double s = 0;
    for (int d = 0; d < k; ++d)
        s += (a[d] - b[d]) * (a[d] - b[d]);
    return s;
}

// The determinant of the k x k scatter matrix of the points about their centroid, and its
// trace.
void Scatter(const std::vector<double>& s, int p, int k, double& det, double& trace) {
    double c[3] = {0, 0, 0}, m[3][3] = {};
    for (int i = 0; i < p; ++i)
        for (int d = 0; d < k; ++d)
            c[d] += s[size_t(i * k + d)] / p;
    for (int i = 0; i < p; ++i)
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b)
                m[a][b] += (s[size_t(i * k + a)] - c[a]) * (s[size_t(i * k + b)] - c[b]);
    // With k = 2 the third row and column of m stay zero, so the three-term sum is right for both
    // dimensions.
    trace = m[0][0] + m[1][1] + m[2][2];
    det = k == 2 ? m[0][0] * m[1][1] - m[0][1] * m[1][0]
                 : m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The inverse of L (n square) from n unit right-hand sides, or its first `columns` columns.
std::vector<double> Inverse(const std::vector<double>& source, int p, int k, int columns) {
    CheckSplineSourceK(source, p, k);
    const int n = p + k + 1;
    std::vector<double> L = SplineMatrixK(source, p, k);
    std::vector<double> X(size_t(n) * size_t(columns), 0.0);
    // Row i of X holds `columns` entries, so this puts the 1 of unit vector i at (i, i). The solve
    // replaces X in place; with columns = p the last k + 1 columns of the inverse are never
    // computed.
    for (int i = 0; i < columns; ++i)
        X[size_t(i) * size_t(columns) + size_t(i)] = 1;
    SolveDense(L, n, X, columns, kSingular);
    return X;
}
} // namespace

double SplineKernelK(double d, int k) {
    if (k == 3) return -std::sqrt(d);
    // The limit at 0 is returned explicitly because 0 * log(0) would be NaN. A distance of 2
    // arrives as d = 4 and gives 4 ln 4, about 5.55.
    return d > 0 ? d * std::log(d) : 0.0;
}

void CheckSplineSourceK(const std::vector<double>& s, int p, int k) {
    // The negated comparison also rejects a NaN distance, which a test for <= 0 would let through.
    for (int i = 0; i < p; ++i)
        for (int j = i + 1; j < p; ++j)
            if (!(SquaredDistance(&s[size_t(i * k)], &s[size_t(j * k)], k) > 0))
                throw ElmkException(
                    Format("Landmarks %d and %d are identical in position.", i + 1, j + 1));
    // The corners of a unit square give determinant 1 and trace 2, so 1 is compared with 4e-12 and
    // passes; (0,0), (1,1), (2,2) give determinant 0 and fail. Both sides scale with length to the
    // power 2k, so the units do not matter.
    double det = 0, trace = 0;
    if (p > k) Scatter(s, p, k, det, trace);
    // Flat when the scatter's volume is negligible beside its size: the matrix is then
    // singular, though its elimination need not meet an exactly zero pivot.
    if (p <= k || det <= 1e-12 * std::pow(trace, k))
        throw ElmkException(k == 2 ? "Problem in computing bending energy matrix,\nco-linear "
                                     "landmarks?"
                                   : "Problem in computing bending energy matrix,\nco-planar "
                                     "landmarks?");
}

std::vector<double> SplineMatrixK(const std::vector<double>& s, int p, int k) {
    const size_t n = size_t(p + k + 1);
    // The zero fill also supplies the lower right (k + 1) x (k + 1) block, which the loop never
    // writes.
    std::vector<double> L(n * n, 0.0);
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < p; ++j)
            L[size_t(i) * n + size_t(j)] =
                SplineKernelK(SquaredDistance(&s[size_t(i * k)], &s[size_t(j * k)], k), k);
        L[size_t(i) * n + size_t(p)] = L[size_t(p) * n + size_t(i)] = 1;
        for (int d = 0; d < k; ++d)
            L[size_t(i) * n + size_t(p + 1 + d)] = L[size_t(p + 1 + d) * n + size_t(i)] =
                s[size_t(i * k + d)];
    }
    return L;
}

std::vector<double> SplineMatrixInverseK(const std::vector<double>& source, int p, int k) {
    return Inverse(source, p, k, p + k + 1);
}

std::vector<double> BendingEnergyMatrix(const std::vector<double>& source, int p, int k) {
    std::vector<double> X = Inverse(source, p, k, p);
    X.resize(size_t(p) * size_t(p)); // the leading p rows
    // The solve leaves the block symmetric up to rounding; make it exactly so.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < i; ++j) {
            const double m = 0.5 * (X[size_t(i * p + j)] + X[size_t(j * p + i)]);
            X[size_t(i * p + j)] = X[size_t(j * p + i)] = m;
        }
    return X;
}

std::vector<double> SplineMapPoints(const std::vector<double>& source,
                                    const std::vector<double>& target, int p, int k,
                                    const std::vector<double>& points) {
    CheckSplineSourceK(source, p, k);
    const int n = p + k + 1;
    std::vector<double> L = SplineMatrixK(source, p, k);
    // The last k + 1 rows stay zero: they demand that the kernel weights sum to zero and have no
    // linear moment, leaving affine change to the affine terms.
    std::vector<double> W(size_t(n) * size_t(k), 0.0);
    for (size_t v = 0; v < size_t(p * k); ++v)
        W[v] = target[v];
    SolveDense(L, n, W, k, kSingular);
    const size_t q = points.size() / size_t(k);
    std::vector<double> mapped(points.size(), 0.0);
    for (size_t r = 0; r < q; ++r) {
        const double* x = &points[r * size_t(k)];
        for (int d = 0; d < k; ++d) {
            // Row p of W is the constant, the next k rows are the linear factors, and rows 0 to p
            // - 1 weight the kernels.
            double f = W[size_t(p * k + d)];
            for (int e = 0; e < k; ++e)
                f += W[size_t((p + 1 + e) * k + d)] * x[e];
            for (int i = 0; i < p; ++i)
                f += W[size_t(i * k + d)] *
                     SplineKernelK(SquaredDistance(x, &source[size_t(i * k)], k), k);
            mapped[r * size_t(k) + size_t(d)] = f;
        }
    }
    return mapped;
}
