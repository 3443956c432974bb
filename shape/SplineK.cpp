#include "shape/SplineK.h"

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

// The (p + k + 1) square spline matrix [K P; P' 0] of the source.
std::vector<double> SplineMatrix(const std::vector<double>& s, int p, int k) {
    const size_t n = size_t(p + k + 1);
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
} // namespace

double SplineKernelK(double d, int k) {
    if (k == 3) return std::sqrt(d);
    return d > 0 ? d * std::log(d) : 0.0;
}

std::vector<double> BendingEnergyMatrix(const std::vector<double>& source, int p, int k) {
    const int n = p + k + 1;
    std::vector<double> L = SplineMatrix(source, p, k);
    std::vector<double> rhs(size_t(n) * size_t(p), 0.0);
    for (int i = 0; i < p; ++i)
        rhs[size_t(i) * size_t(p) + size_t(i)] = 1;
    SolveDense(L, n, rhs, p, kSingular);
    rhs.resize(size_t(p) * size_t(p)); // the leading p rows
    // The solve leaves the block symmetric up to rounding; make it exactly so.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < i; ++j) {
            const double m = 0.5 * (rhs[size_t(i * p + j)] + rhs[size_t(j * p + i)]);
            rhs[size_t(i * p + j)] = rhs[size_t(j * p + i)] = m;
        }
    return rhs;
}

std::vector<double> SplineMapPoints(const std::vector<double>& source,
                                    const std::vector<double>& target, int p, int k,
                                    const std::vector<double>& points) {
    const int n = p + k + 1;
    std::vector<double> L = SplineMatrix(source, p, k);
    std::vector<double> W(size_t(n) * size_t(k), 0.0);
    for (size_t v = 0; v < size_t(p * k); ++v)
        W[v] = target[v];
    SolveDense(L, n, W, k, kSingular);
    const size_t q = points.size() / size_t(k);
    std::vector<double> mapped(points.size(), 0.0);
    for (size_t r = 0; r < q; ++r) {
        const double* x = &points[r * size_t(k)];
        for (int d = 0; d < k; ++d) {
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
