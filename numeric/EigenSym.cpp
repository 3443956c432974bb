#include "numeric/EigenSym.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "numeric/DenseWork.h"
#include "numeric/HeapSort.h"
#include "numeric/SignPythag.h"

#include <cmath>
#include <iostream>

namespace {

void checkVec(const TVect& v, int n, const char* label) {
    if (v.n() < n) ThrowSubscript(label, v.n());
}

void checkMat(const Tmatrix& m, int n, const char* label) {
    if (n < 1 || m.nRows() < n || m.nCols() < n) ThrowSubscript(label, n);
}

// z := z.Q for the reduced part, with the column-wise sums taken row by row.
void accumulate(DenseWork& a, int n, WorkVec& d) {
    WorkVec g(n);
    for (int i = 1; i <= n; ++i) {
        const int l = i - 1;
        if (d[i] != 0.0) {
            for (int j = 1; j <= l; ++j)
                g[j] = 0.0;
            for (int k = 1; k <= l; ++k) {
                const double aik = a(i, k);
                const double* ak = a.row(k);
                for (int j = 1; j <= l; ++j)
                    g[j] += aik * ak[j - 1];
            }
            for (int k = 1; k <= l; ++k) {
                const double aki = a(k, i);
                double* ak = a.row(k);
                for (int j = 1; j <= l; ++j)
                    ak[j - 1] -= g[j] * aki;
            }
        }
        d[i] = a(i, i);
        a(i, i) = 1.0;
        for (int j = 1; j <= l; ++j) {
            a(j, i) = 0.0;
            a(i, j) = 0.0;
        }
    }
}

// g[t] := the sum over k = 1 .. l of A(j + t, k) ai[k], t = 0 .. 3, A the symmetric matrix held
// in the lower triangle of a (columns 1 .. l). Each sum takes its terms in the order of k, as one
// row at a time would; reading four columns at once turns the column walk into row reads.
void lowerProducts4(const DenseWork& a, int j, int l, const double* ai, double g[4]) {
    const double* r[4] = {a.row(j), a.row(j + 1), a.row(j + 2), a.row(j + 3)};
    double g0 = 0.0, g1 = 0.0, g2 = 0.0, g3 = 0.0;
    for (int k = 1; k <= j; ++k) {
        const double ak = ai[k - 1];
        g0 += r[0][k - 1] * ak;
        g1 += r[1][k - 1] * ak;
        g2 += r[2][k - 1] * ak;
        g3 += r[3][k - 1] * ak;
    }
    double g4[4] = {g0, g1, g2, g3};
    for (int k = j + 1; k <= j + 3; ++k) {
        const double ak = ai[k - 1];
        for (int t = 0; t < 4; ++t)
            g4[t] += (k <= j + t ? r[t][k - 1] : a(k, j + t)) * ak;
    }
    g0 = g4[0];
    g1 = g4[1];
    g2 = g4[2];
    g3 = g4[3];
    for (int k = j + 4; k <= l; ++k) {
        const double* rk = a.row(k) + (j - 1);
        const double ak = ai[k - 1];
        g0 += rk[0] * ak;
        g1 += rk[1] * ak;
        g2 += rk[2] * ak;
        g3 += rk[3] * ak;
    }
    g[0] = g0;
    g[1] = g1;
    g[2] = g2;
    g[3] = g3;
}

void reduceRow(DenseWork& a, int i, WorkVec& d, WorkVec& e) {
    const int l = i - 1;
    double h = 0.0;
    if (l > 1) {
        double scale = 0.0;
        for (int k = 1; k <= l; ++k)
            scale += std::fabs(a(i, k));
        if (scale == 0.0) {
            e[i] = a(i, l);
        } else {
            for (int k = 1; k <= l; ++k) {
                a(i, k) /= scale;
                h += a(i, k) * a(i, k);
            }
            double f = a(i, l);
            double g = -Sign(std::sqrt(h), f);
            e[i] = scale * g;
            h -= f * g;
            a(i, l) = f - g;
            f = 0.0;
            const double* ai = a.row(i);
            int j = 1;
            for (; j + 3 <= l; j += 4) {
                double g4[4];
                lowerProducts4(a, j, l, ai, g4);
                for (int t = 0; t < 4; ++t) {
                    a(j + t, i) = ai[j + t - 1] / h;
                    e[j + t] = g4[t] / h;
                    f += e[j + t] * ai[j + t - 1];
                }
            }
            for (; j <= l; ++j) {
                a(j, i) = ai[j - 1] / h;
                g = 0.0;
                const double* aj = a.row(j);
                for (int k = 1; k <= j; ++k)
                    g += aj[k - 1] * ai[k - 1];
                for (int k = j + 1; k <= l; ++k)
                    g += a(k, j) * ai[k - 1];
                e[j] = g / h;
                f += e[j] * ai[j - 1];
            }
            const double hh = f / (h + h);
            for (int j = 1; j <= l; ++j) {
                f = ai[j - 1];
                g = e[j] - hh * f;
                e[j] = g;
                double* aj = a.row(j);
                for (int k = 1; k <= j; ++k)
                    aj[k - 1] -= (f * e[k] + g * ai[k - 1]);
            }
        }
    } else {
        e[i] = a(i, l);
    }
    d[i] = h;
}

void tridiagonalize(DenseWork& a, int n, WorkVec& d, WorkVec& e) {
    for (int i = n; i >= 2; --i) {
        if (i % 200 == 0) ProcessMessages();
        reduceRow(a, i, d, e);
    }
    d[1] = 0.0;
    e[1] = 0.0;
    accumulate(a, n, d);
}

// zt is the transpose of z, so that each plane rotation works on two contiguous rows.
void tridiagQL(WorkVec& d, WorkVec& e, int n, DenseWork& zt) {
    for (int i = 2; i <= n; ++i)
        e[i - 1] = e[i];
    e[n] = 0.0;
    long rotations = 0;
    for (int l = 1; l <= n; ++l) {
        int iter = 0;
        int m;
        do {
            for (m = l; m <= n - 1; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                if (std::fabs(e[m]) + dd == dd) break;
            }
            if (m == l) break;
            if (iter == 30) {
                std::cerr << "problem in computation - solution does not converge\n";
                return;
            }
            ++iter;
            double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
            double r = std::sqrt(g * g + 1.0);
            g = d[m] - d[l] + e[l] / (g + Sign(r, g));
            double s = 1.0, c = 1.0, p = 0.0;
            for (int i = m - 1; i >= l; --i) {
                double f = s * e[i];
                const double b = c * e[i];
                if (std::fabs(f) >= std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    e[i + 1] = f * r;
                    s = 1.0 / r;
                    c *= s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    e[i + 1] = g * r;
                    c = 1.0 / r;
                    s *= c;
                }
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2.0 * c * b;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - b;
                double* zi = zt.row(i);
                double* zi1 = zt.row(i + 1);
                for (int k = 0; k < n; ++k) {
                    f = zi1[k];
                    zi1[k] = s * zi[k] + c * f;
                    zi[k] = c * zi[k] - s * f;
                }
                if (++rotations % 200 == 0) ProcessMessages();
            }
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        } while (m != l);
    }
}

WorkVec load(const TVect& v, int n) {
    WorkVec w(n);
    for (int i = 1; i <= n; ++i)
        w[i] = v.data()[i - 1];
    return w;
}

void store(const WorkVec& w, int n, TVect& v) {
    for (int i = 1; i <= n; ++i)
        v.data()[i - 1] = w[i];
}

DenseWork transpose(const DenseWork& a) {
    DenseWork t(a.cols(), a.rows());
    for (int i = 1; i <= a.rows(); ++i)
        for (int j = 1; j <= a.cols(); ++j)
            t(j, i) = a(i, j);
    return t;
}

} // namespace

void Tridiagonalize(Tmatrix& a, int n, TVect& d, TVect& e) {
    checkMat(a, n, "Tridiagonalize");
    checkVec(d, n, "Tridiagonalize");
    checkVec(e, n, "Tridiagonalize");
    DenseWork w = DenseWork::from(a, n, n, false);
    WorkVec dw(n), ew(n);
    tridiagonalize(w, n, dw, ew);
    w.to(a, false);
    store(dw, n, d);
    store(ew, n, e);
}

void TridiagQL(TVect& d, TVect& e, int n, Tmatrix& z) {
    checkMat(z, n, "TridiagQL");
    checkVec(d, n, "TridiagQL");
    checkVec(e, n, "TridiagQL");
    WorkVec dw = load(d, n), ew = load(e, n);
    DenseWork zt = DenseWork::from(z, n, n, true);
    tridiagQL(dw, ew, n, zt);
    zt.to(z, true);
    store(dw, n, d);
    store(ew, n, e);
}

void EigenSym(int n, const Tmatrix& A, Tmatrix& E, TVect& d) {
    checkMat(A, n, "EigenSym");
    checkMat(E, n, "EigenSym");
    checkVec(d, n, "EigenSym");
    // The private working copy of the bending-energy matrix.
    DenseWork w = DenseWork::from(A, n, n, false);
    WorkVec dw(n), ew(n);
    tridiagonalize(w, n, dw, ew);
    DenseWork zt = transpose(w);
    tridiagQL(dw, ew, n, zt);
    TVect values(n);
    store(dw, n, values);
    TiVect index(n);
    FillIndex(index, n);
    SortDescending(values, index, n);
    for (int i = 1; i <= n; ++i) {
        d.data()[i - 1] = values.data()[i - 1];
        const double* zi = zt.row(index.data()[i - 1]);
        for (int k = 1; k <= n; ++k)
            E.at(k, i) = zi[k - 1];
    }
}
