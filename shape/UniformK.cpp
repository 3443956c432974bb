#include "shape/UniformK.h"

#include "core/ElmkException.h"
#include "numeric/RowMajorDecomp.h"
#include "shape/DenseSolve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// D: n x (p k), the deviations of the specimens from the consensus.
std::vector<double> Deviations(const std::vector<double>& aligned, int n,
                               const std::vector<double>& C) {
    const size_t w = C.size();
    if (n < 1 || aligned.size() != size_t(n) * w)
        throw ElmkException("No aligned specimens for the uniform component");
    std::vector<double> D(aligned);
    for (size_t v = 0; v < D.size(); ++v)
        D[v] -= C[v % w];
    return D;
}

// The leading `count` right singular vectors of Y (n x cols) as the fields, U w as the scores.
TUniformK FromSvd(const std::vector<double>& Y, int n, int cols, int count) {
    const TSvd s = SvdOf(Y, n, cols);
    TUniformK u;
    u.count = count;
    u.basis.resize(size_t(cols) * size_t(count));
    u.scores.resize(size_t(n) * size_t(count));
    for (int r = 0; r < cols; ++r)
        for (int c = 0; c < count; ++c)
            u.basis[size_t(r * count + c)] = s.v[size_t(r * cols + c)];
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < count; ++c)
            u.scores[size_t(i * count + c)] = s.u[size_t(i * cols + c)] * s.w[size_t(c)];
    return u;
}

// Each coordinate's deviations times S (p x p), landmark by landmark: Y = D (S kron I_k).
std::vector<double> Swept(const std::vector<double>& D, int n, int p, int k,
                          const std::vector<double>& S) {
    std::vector<double> Y(D.size(), 0.0);
    for (int i = 0; i < n; ++i) {
        const double* d = D.data() + size_t(i * p * k);
        double* y = Y.data() + size_t(i * p * k);
        for (int j = 0; j < p; ++j)
            for (int e = 0; e < k; ++e)
                for (int b = 0; b < p; ++b)
                    y[b * k + e] += d[j * k + e] * S[size_t(j * p + b)];
    }
    return Y;
}

// The principal warps swept out: S = I - E E' (E has orthonormal columns).
TUniformK Complement(const std::vector<double>& D, int n, const TPrincipalWarpsK& w) {
    const int p = w.p, m = w.count();
    std::vector<double> S(size_t(p * p), 0.0);
    for (int a = 0; a < p; ++a)
        for (int b = 0; b < p; ++b) {
            double s = a == b ? 1.0 : 0.0;
            for (int j = 0; j < m; ++j)
                s -= w.warps[size_t(a * m + j)] * w.warps[size_t(b * m + j)];
            S[size_t(a * p + b)] = s;
        }
    return FromSvd(Swept(D, n, p, w.k, S), n, p * w.k, UniformDimensionK(w.k));
}

// The projection onto the consensus coordinates: S = C (C'C)^-1 C'.
TUniformK Regression(const std::vector<double>& D, int n, const std::vector<double>& C, int p,
                     int k) {
    std::vector<double> G(size_t(k * k), 0.0), Q(size_t(k * p), 0.0);
    for (int a = 0; a < k; ++a)
        for (int i = 0; i < p; ++i) {
            Q[size_t(a * p + i)] = C[size_t(i * k + a)];
            for (int b = 0; b < k; ++b)
                G[size_t(a * k + b)] += C[size_t(i * k + a)] * C[size_t(i * k + b)];
        }
    SolveDense(G, k, Q, p, "The uniform component needs a consensus that is not flat");
    std::vector<double> S(size_t(p * p), 0.0);
    for (int a = 0; a < p; ++a)
        for (int b = 0; b < p; ++b)
            for (int e = 0; e < k; ++e)
                S[size_t(a * p + b)] += C[size_t(a * k + e)] * Q[size_t(e * p + b)];
    return FromSvd(Swept(D, n, p, k, S), n, p * k, UniformDimensionK(k));
}

// The two analytic fields of a reference in principal axes (Bookstein 1996).
TUniformK Bookstein(const std::vector<double>& D, int n, const std::vector<double>& C, int p) {
    double alpha = 0.0, beta = 0.0;
    for (int j = 0; j < p; ++j) {
        alpha += C[size_t(2 * j)] * C[size_t(2 * j)];
        beta += C[size_t(2 * j + 1)] * C[size_t(2 * j + 1)];
    }
    if (alpha == 0.0 || beta == 0.0)
        throw ElmkException("The Bookstein uniform component needs a reference that is not "
                            "flat: all its x or all its y coordinates are zero.");
    const double f = 1.0 / std::sqrt(alpha * beta);
    TUniformK u;
    u.count = 2;
    for (int j = 0; j < p; ++j) {
        const double x = C[size_t(2 * j)], y = C[size_t(2 * j + 1)];
        u.basis.insert(u.basis.end(), {alpha * y * f, -beta * x * f, beta * x * f, alpha * y * f});
    }
    u.scores.assign(size_t(2 * n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int v = 0; v < 2 * p; ++v)
            for (int c = 0; c < 2; ++c)
                u.scores[size_t(2 * i + c)] +=
                    D[size_t(i * 2 * p + v)] * u.basis[size_t(2 * v + c)];
    return u;
}

} // namespace

int UniformDimensionK(int k) {
    return k * (k + 1) / 2 - 1;
}

TUniformK UniformComponentK(int method, const std::vector<double>& aligned, int n,
                            const std::vector<double>& consensus, const TPrincipalWarpsK& warps) {
    const int p = warps.p, k = warps.k;
    const std::vector<double> D = Deviations(aligned, n, consensus);
    switch (method) {
    case 2:
        if (k != 2)
            throw ElmkException("The Bookstein (1996) uniform component is defined for "
                                "two-dimensional landmarks only: for three dimensions use the "
                                "complement or the regression method.");
        return Bookstein(D, n, consensus, p);
    case 3:
        return Complement(D, n, warps);
    case 4:
        return Regression(D, n, consensus, p, k);
    default:
        throw ElmkException("Unknown uniform component method " + std::to_string(method));
    }
}
