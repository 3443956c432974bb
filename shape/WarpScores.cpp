#include "shape/WarpScores.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <vector>

namespace {

void checkWarps(const Tmatrix& E, int n, int m, const char* label) {
    if (E.nRows() < n || E.nCols() < m) ThrowSubscript(label, E.nRows(), E.nCols());
}

} // namespace

void PartialWarpScores(const TSpecimen& X, const TSpecimen& C, const Tmatrix& E, Txy& scores) {
    const int n = C.nLM();
    const int m = n - 3;
    if (m < 1) return;
    if (X.nLM() != n) ThrowSubscript("PartialWarpScores", X.nLM());
    checkWarps(E, n, m, "PartialWarpScores");
    if (scores.n() < m) ThrowSubscript("PartialWarpScores", scores.n());
    std::vector<double> sx(size_t(m), 0.0), sy(size_t(m), 0.0);
    for (int i = 1; i <= n; ++i) {
        const Tcoords x = X.GetXY(i), c = C.GetXY(i);
        const double dx = x.x - c.x, dy = x.y - c.y;
        if (!E.isPacked()) {
            const double* ei = E.row(i); // the same values, along the row
            for (int k = 0; k < m; ++k) {
                sx[size_t(k)] += dx * ei[k];
                sy[size_t(k)] += dy * ei[k];
            }
            continue;
        }
        for (int k = 1; k <= m; ++k) {
            const double e = E.at(i, k);
            sx[size_t(k - 1)] += dx * e;
            sy[size_t(k - 1)] += dy * e;
        }
    }
    for (int k = 1; k <= m; ++k)
        scores.PutXY(k, {sx[size_t(k - 1)], sy[size_t(k - 1)]});
}

void ShapeFromScores(const TSpecimen& C, const TVect& s, const Tmatrix& E, const Tmatrix* uniform,
                     std::unique_ptr<TSpecimen>& target) {
    const int n = C.nLM();
    const int m = std::max(n - 3, 0);
    checkWarps(E, n, m, "ShapeFromScores");
    if (s.n() < 2 * m + (uniform ? 2 : 0)) ThrowSubscript("ShapeFromScores", s.n());
    if (uniform && (uniform->nRows() < 2 * n || uniform->nCols() < 2))
        ThrowSubscript("ShapeFromScores", uniform->nRows(), uniform->nCols());
    if (!target) target = std::make_unique<TSpecimen>(n, 2);
    const double* sc = s.data();
    for (int i = 1; i <= n; ++i) {
        double dx = 0.0, dy = 0.0;
        for (int k = 1; k <= m; ++k) {
            dx += sc[2 * k - 2] * E.at(i, k);
            dy += sc[2 * k - 1] * E.at(i, k);
        }
        if (uniform) {
            const double u1 = sc[2 * m], u2 = sc[2 * m + 1];
            dx += u1 * uniform->at(i, 1) + u2 * uniform->at(i, 2);
            dy += u1 * uniform->at(n + i, 1) + u2 * uniform->at(n + i, 2);
        }
        const Tcoords c = C.GetXY(i);
        target->PutXY(i, {c.x + dx, c.y + dy});
    }
    target->Centroids();
    target->MinMax();
}

void SplineFromScores(const TSpecimen& C, const TVect& s, const Tmatrix& E, const Tmatrix* uniform,
                      const Tmatrix& LInverse, Txy& W) {
    const int n = C.nLM();
    if (LInverse.nRows() < n + 3 || LInverse.nCols() < n + 3)
        ThrowSubscript("SplineFromScores", LInverse.nRows(), LInverse.nCols());
    if (W.n() < n + 3) ThrowSubscript("SplineFromScores", W.n());
    std::unique_ptr<TSpecimen> T;
    ShapeFromScores(C, s, E, uniform, T);
    SplineOntoShape(*T, LInverse, W);
}

void SplineOntoShape(const TSpecimen& T, const Tmatrix& LInverse, Txy& W) {
    const int n = T.nLM();
    if (LInverse.nRows() < n + 3 || LInverse.nCols() < n + 3)
        ThrowSubscript("SplineOntoShape", LInverse.nRows(), LInverse.nCols());
    if (W.n() < n + 3) ThrowSubscript("SplineOntoShape", W.n());
    for (int r = 1; r <= n + 3; ++r) {
        double wx = 0.0, wy = 0.0;
        for (int j = 1; j <= n; ++j) {
            const Tcoords t = T.GetXY(j);
            wx += t.x * LInverse.at(j, r);
            wy += t.y * LInverse.at(j, r);
        }
        W.PutXY(r, {wx, wy});
    }
}
