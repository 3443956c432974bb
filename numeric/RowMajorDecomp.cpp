/*
 * Copies 0-based row-major arrays into 1-based matrices, runs the decomposition on those, and
 * copies the factors back out, so the caller's array is never changed.
 */
#include "numeric/RowMajorDecomp.h"

#include "numeric/EigenSym.h"
#include "numeric/SVD.h"

#include <memory>

namespace {

std::unique_ptr<Tmatrix> ToMatrix(const std::vector<double>& A, int m, int n) {
    auto M = std::make_unique<Tmatrix>("A", Tkind::Rectangular, m, n);
    // A must hold at least m * n values. With n = 3, element (1, 2) is A[5] and lands in at(2, 3).
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            M->at(i + 1, j + 1) = A[size_t(i) * size_t(n) + size_t(j)];
    return M;
}

std::vector<double> FromMatrix(const Tmatrix& M, int m, int n) {
    std::vector<double> A(size_t(m) * size_t(n));
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            A[size_t(i) * size_t(n) + size_t(j)] = M.Getij(i + 1, j + 1);
    return A;
}

} // namespace

TSvd SvdOf(const std::vector<double>& A, int m, int n) {
    std::unique_ptr<Tmatrix> a = ToMatrix(A, m, n);
    std::unique_ptr<TVect> w;
    std::unique_ptr<Tmatrix> V;
    // U overwrites a, and sorting may replace both a and V, so read them only afterwards. The
    // default nullSpace gives V the n columns copied below.
    SVD(a, m, n, w, V);
    TSvd d;
    d.u = FromMatrix(*a, m, n);
    d.v = FromMatrix(*V, n, n);
    for (int j = 1; j <= n; ++j)
        d.w.push_back(w->geti(j));
    return d;
}

TEigen EigenOf(const std::vector<double>& A, int n) {
    const std::unique_ptr<Tmatrix> a = ToMatrix(A, n, n);
    Tmatrix E("E", Tkind::Rectangular, n, n);
    TVect d(n);
    EigenSym(n, *a, E, d);
    TEigen e;
    e.vectors = FromMatrix(E, n, n);
    for (int j = 1; j <= n; ++j)
        e.values.push_back(d.geti(j));
    return e;
}
