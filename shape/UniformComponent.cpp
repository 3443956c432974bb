#include "shape/UniformComponent.h"

#include "core/ElmkException.h"
#include "numeric/LUDecomp.h"
#include "numeric/MatProducts.h"
#include "numeric/MatSweep.h"
#include "numeric/SVD.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

void describe(int method, const AddProc& Report) {
    if (!Report) return;
    Report("");
    std::vector<std::string> lines;
    if (method == 2)
        lines = {"Bookstein (1996) linearized Procrustes estimate of uniform",
                 "component using specimens fitted by least-squares to reference.",
                 "Reference must have been rotated to its principal axes."};
    else if (method == 3)
        lines = {"Uniform component estimated by sweeping the partial warps",
                 "from the projections of the aligned coordinates into the",
                 "tangent space and then using SVD to extract the non-singular", "dimensions.",
                 " "};
    else
        lines = {"Uniform component estimated by regression of the",
                 "projections of the aligned coordinates into the",
                 "tangent space and then using SVD to extract the ", "non-singular dimensions.",
                 " "};
    for (const auto& l : lines)
        Report(l);
}

Tmatrix& basis(std::unique_ptr<Tmatrix>& UniformBasis, int n, const char* comment) {
    if (!UniformBasis)
        UniformBasis = std::make_unique<Tmatrix>(comment, Tkind::Rectangular, 2 * n, 2);
    return *UniformBasis;
}

Tcoords deviation(const TSpecimen& X, const TSpecimen& C, int j) {
    const Tcoords x = X.GetXY(j), c = C.GetXY(j);
    return {x.x - c.x, x.y - c.y};
}

void bookstein(const TdataList& aligned, const TSpecimen& C, Tmatrix& W, int col,
               std::unique_ptr<Tmatrix>& UniformBasis) {
    const int n = C.nLM();
    double alpha = 0.0, beta = 0.0;
    for (int j = 1; j <= n; ++j) {
        alpha += C.GetXY(j).x * C.GetXY(j).x;
        beta += C.GetXY(j).y * C.GetXY(j).y;
    }
    if (alpha == 0.0 || beta == 0.0)
        throw ElmkException("The Bookstein uniform component needs a reference that is not "
                            "flat: all its x or all its y coordinates are zero.");
    const double k = 1.0 / std::sqrt(alpha * beta);
    Tmatrix& U = basis(UniformBasis, n, "uni coeffs");
    for (int j = 1; j <= n; ++j) {
        const Tcoords c = C.GetXY(j);
        U.Putij(j, 1, alpha * c.y * k);
        U.Putij(n + j, 1, beta * c.x * k);
        U.Putij(j, 2, -beta * c.x * k);
        U.Putij(n + j, 2, alpha * c.y * k);
    }
    for (int i = 0; i < aligned.Count(); ++i) {
        double ux = 0.0, uy = 0.0;
        for (int j = 1; j <= n; ++j) {
            const Tcoords d = deviation(aligned[i], C, j);
            ux += d.x * U.Getij(j, 1) + d.y * U.Getij(n + j, 1);
            uy += d.x * U.Getij(j, 2) + d.y * U.Getij(n + j, 2);
        }
        W.Putij(i + 1, col, ux);
        W.Putij(i + 1, col + 1, uy);
    }
}

// The scores U[i, 1..2].w[1..2] of the sorted SVD of Y, and its right vectors R.
void svdScores(std::unique_ptr<Tmatrix>& Y, int N, int cols, Tmatrix& W, int col,
               std::unique_ptr<Tmatrix>& R) {
    std::unique_ptr<TVect> w;
    // Only the two leading right vectors are used, so the null space of a wide Y is left out.
    // The singular values and their order are the same either way; only when the second one is
    // 0 could a vector left out lead, and then the whole decomposition is made.
    std::unique_ptr<Tmatrix> copy;
    if (N < cols) Y->CopyTo(copy);
    SVD(Y, N, cols, w, R, false);
    if (copy && !(w->geti(2) > 0.0)) {
        Y = std::move(copy);
        R.reset();
        SVD(Y, N, cols, w, R);
    }
    for (int i = 1; i <= N; ++i) {
        W.Putij(i, col, Y->Getij(i, 1) * w->geti(1));
        W.Putij(i, col + 1, Y->Getij(i, 2) * w->geti(2));
    }
}

// Y := D.(S kron I2), D holding the deviations of specimen i from C as x1, y1, x2, y2, ... in
// row i. The Kronecker factor pairs x with x and y with y only, so Y(i, 2b - 1) is the sum over j
// of dx(i, j) S(j, b) and Y(i, 2b) that of dy(i, j) S(j, b), in the order of j: the products with
// the factor's zeros add exact zeros to the same sums, and are left out.
std::unique_ptr<Tmatrix> sweptDeviations(const TdataList& aligned, const TSpecimen& C,
                                         const Tmatrix& S) {
    const int n = C.nLM(), N = aligned.Count();
    auto Y = std::make_unique<Tmatrix>("A*B=C", Tkind::Rectangular, N, 2 * n);
    std::vector<double> yx(static_cast<size_t>(n)), yy(static_cast<size_t>(n));
    for (int i = 1; i <= N; ++i) {
        std::fill(yx.begin(), yx.end(), 0.0);
        std::fill(yy.begin(), yy.end(), 0.0);
        for (int j = 1; j <= n; ++j) {
            const Tcoords d = deviation(aligned[i - 1], C, j);
            const double* sj = S.row(j);
            for (int b = 0; b < n; ++b) {
                yx[size_t(b)] += d.x * sj[b];
                yy[size_t(b)] += d.y * sj[b];
            }
        }
        double* yi = Y->row(i);
        for (int b = 0; b < n; ++b) {
            yi[2 * b] = yx[size_t(b)];
            yi[2 * b + 1] = yy[size_t(b)];
        }
    }
    return Y;
}

void complement(const TdataList& aligned, const TSpecimen& C,
                std::unique_ptr<Tmatrix>& PrincipalWarps, Tmatrix& W, int col,
                std::unique_ptr<Tmatrix>& UniformBasis) {
    const int n = C.nLM(), m = n - 3, N = aligned.Count();
    // Only the principal warps proper stay visible from here on.
    auto E = std::make_unique<Tmatrix>(PrincipalWarps->comment(), Tkind::Rectangular, n, m);
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= m; ++k)
            E->Putij(i, k, PrincipalWarps->Getij(i, k));
    PrincipalWarps = std::move(E);

    std::unique_ptr<Tmatrix> S, R;
    MatSweep(*PrincipalWarps, S);
    std::unique_ptr<Tmatrix> Y = sweptDeviations(aligned, C, *S);
    S.reset();
    svdScores(Y, N, 2 * n, W, col, R);
    Tmatrix& U = basis(UniformBasis, n, "unifcoeffs");
    for (int j = 1; j <= n; ++j)
        for (int c = 1; c <= 2; ++c) {
            U.Putij(j, c, R->Getij(2 * j - 1, c));
            U.Putij(n + j, c, R->Getij(2 * j, c));
        }
}

void regression(const TdataList& aligned, const TSpecimen& C, Tmatrix& W, int col,
                std::unique_ptr<Tmatrix>& UniformBasis) {
    const int n = C.nLM(), N = aligned.Count();
    Tmatrix X("RefMx", Tkind::Rectangular, 2, n);
    for (int j = 1; j <= n; ++j) {
        X.Putij(1, j, C.GetXY(j).x);
        X.Putij(2, j, C.GetXY(j).y);
    }
    std::unique_ptr<Tmatrix> XtX, XtXi, Q, Y, R;
    MatAAt(X, XtX);
    XtX->setComment("XtX");
    MatInverse(*XtX, XtXi);
    MatMult(*XtXi, X, Q);
    Q->setComment("QQ");
    Tmatrix B("B", Tkind::Rectangular, N, 4);
    for (int i = 1; i <= N; ++i) {
        double b[4] = {0.0, 0.0, 0.0, 0.0};
        for (int j = 1; j <= n; ++j) {
            const Tcoords d = deviation(aligned[i - 1], C, j);
            const double q1 = Q->Getij(1, j), q2 = Q->Getij(2, j);
            b[0] += q1 * d.x;
            b[1] += q2 * d.x;
            b[2] += q1 * d.y;
            b[3] += q2 * d.y;
        }
        for (int c = 1; c <= 4; ++c)
            B.Putij(i, c, b[c - 1]);
    }
    Y = std::make_unique<Tmatrix>("Yhat", Tkind::Rectangular, N, 2 * n);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= n; ++j) {
            const Tcoords c = C.GetXY(j);
            Y->Putij(i, j, B.Getij(i, 1) * c.x + B.Getij(i, 2) * c.y);
            Y->Putij(i, n + j, B.Getij(i, 3) * c.x + B.Getij(i, 4) * c.y);
        }
    svdScores(Y, N, 2 * n, W, col, R);
    Tmatrix& U = basis(UniformBasis, n, "unifcoeffs");
    for (int r = 1; r <= 2 * n; ++r)
        for (int c = 1; c <= 2; ++c)
            U.Putij(r, c, R->Getij(r, c));
}

} // namespace

void UniformComponent(int method, const AddProc& Report, const TdataList& AlignedList,
                      const TSpecimen& C, std::unique_ptr<Tmatrix>& PrincipalWarps,
                      Tmatrix& WeightMatrix, std::unique_ptr<Tmatrix>& UniformBasis) {
    const int n = C.nLM();
    const int col = 2 * (n - 3) + 1; // UniX; UniY follows
    describe(method, Report);
    if (AlignedList.empty()) throw ElmkException("No aligned specimens for the uniform component");
    switch (method) {
    case 2:
        bookstein(AlignedList, C, WeightMatrix, col, UniformBasis);
        break;
    case 3:
        if (!PrincipalWarps) throw ElmkException("Uniform component: no principal warps");
        complement(AlignedList, C, PrincipalWarps, WeightMatrix, col, UniformBasis);
        break;
    case 4:
        regression(AlignedList, C, WeightMatrix, col, UniformBasis);
        break;
    default:
        throw ElmkException("Unknown uniform component method " + std::to_string(method));
    }
}

void BuildUniformVectors(const TSpecimen& R, std::unique_ptr<Tmatrix>& M) {
    M.reset();
    const int n = R.nLM();
    M = std::make_unique<Tmatrix>("Uvec", Tkind::Rectangular, 2 * n, 2);
    double sx = 0.0, sy = 0.0;
    for (int j = 1; j <= n; ++j) {
        sx += R.GetXY(j).x * R.GetXY(j).x;
        sy += R.GetXY(j).y * R.GetXY(j).y;
    }
    // A flat reference would divide by zero; the tiny value keeps the fields finite.
    if (sy == 0.0) sy = 1e-20;
    if (sx == 0.0) sx = 1e-20;
    const double b = std::sqrt(sx / sy), c = 1.0 / b;
    for (int j = 1; j <= n; ++j) {
        const Tcoords p = R.GetXY(j);
        M->Putij(j, 1, b * p.y);
        M->Putij(j, 2, -c * p.x);
        M->Putij(n + j, 1, c * p.x);
        M->Putij(n + j, 2, b * p.y);
    }
}
