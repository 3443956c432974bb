#include "numeric/SVD.h"

#include "core/ElmkException.h"
#include "numeric/DenseWork.h"
#include "numeric/HeapSort.h"
#include "numeric/SignPythag.h"

#include <algorithm>
#include <cmath>

namespace {

// The decomposition works on the transposes of U and V, so that the column operations of the
// algorithm walk contiguous rows.
struct SvdWork {
    int m, n;
    DenseWork ut; // n x m: ut(j, i) = U(i, j)
    DenseWork vt; // columns x n: vt(j, i) = V(i, j), V's leading columns only
    WorkVec w, rv1;
    double anorm = 0.0;

    double& A(int i, int j) { return ut(j, i); }
    double& V(int i, int j) { return vt(j, i); }
};

// t[u] := the sum over k = from .. to of a[k - 1] b[u][k - 1], u = 0 .. 3, each in the order of
// k: the sums of four columns taken one at a time, but with their additions overlapping.
void dots4(const double* a, double* const b[4], int from, int to, double t[4]) {
    double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
    for (int k = from; k <= to; ++k) {
        const double ak = a[k - 1];
        t0 += ak * b[0][k - 1];
        t1 += ak * b[1][k - 1];
        t2 += ak * b[2][k - 1];
        t3 += ak * b[3][k - 1];
    }
    t[0] = t0;
    t[1] = t1;
    t[2] = t2;
    t[3] = t3;
}

// cj[k - 1] += f(t_j) ci[k - 1] for k = from .. to and every row j = first .. last of a factor,
// where t_j is the sum over k = dotFrom .. to of ci[k - 1] cj[k - 1]. Row j's update does not
// change the sums of the others, so four rows at a time give what one at a time gives.
template <class Factor>
void reflectRows(DenseWork& t, const double* ci, int first, int last, int dotFrom, int from, int to,
                 Factor factor) {
    int j = first;
    for (; j + 3 <= last; j += 4) {
        double* const c4[4] = {t.row(j), t.row(j + 1), t.row(j + 2), t.row(j + 3)};
        double t4[4];
        dots4(ci, c4, dotFrom, to, t4);
        for (int u = 0; u < 4; ++u) {
            const double f = factor(t4[u]);
            double* cj = c4[u];
            for (int k = from; k <= to; ++k)
                cj[k - 1] += f * ci[k - 1];
        }
    }
    for (; j <= last; ++j) {
        double* cj = t.row(j);
        double sum = 0.0;
        for (int k = dotFrom; k <= to; ++k)
            sum += ci[k - 1] * cj[k - 1];
        const double f = factor(sum);
        for (int k = from; k <= to; ++k)
            cj[k - 1] += f * ci[k - 1];
    }
}

void bidiagonalize(SvdWork& s) {
    const int m = s.m, n = s.n;
    double g = 0.0, scale = 0.0;
    for (int i = 1; i <= n; ++i) {
        const int l = i + 1;
        s.rv1[i] = scale * g;
        g = scale = 0.0;
        double sum = 0.0;
        if (i <= m) {
            for (int k = i; k <= m; ++k)
                scale += std::fabs(s.A(k, i));
            if (scale != 0.0) {
                for (int k = i; k <= m; ++k) {
                    s.A(k, i) /= scale;
                    sum += s.A(k, i) * s.A(k, i);
                }
                double f = s.A(i, i);
                g = -Sign(std::sqrt(sum), f);
                const double h = f * g - sum;
                s.A(i, i) = f - g;
                reflectRows(s.ut, s.ut.row(i), l, n, i, i, m, [h](double t) { return t / h; });
                for (int k = i; k <= m; ++k)
                    s.A(k, i) *= scale;
            }
        }
        s.w[i] = scale * g;
        g = scale = sum = 0.0;
        if (i <= m && i != n) {
            for (int k = l; k <= n; ++k)
                scale += std::fabs(s.A(i, k));
            if (scale != 0.0) {
                for (int k = l; k <= n; ++k) {
                    s.A(i, k) /= scale;
                    sum += s.A(i, k) * s.A(i, k);
                }
                const double f = s.A(i, l);
                g = -Sign(std::sqrt(sum), f);
                const double h = f * g - sum;
                s.A(i, l) = f - g;
                for (int k = l; k <= n; ++k)
                    s.rv1[k] = s.A(i, k) / h;
                // t[j] := the sum over k of A(j, k) A(i, k), then A(j, k) += t[j] rv1[k], for
                // every row j below i. The storage holds the columns of A as rows, so the sums
                // run along them for all j at once, each still adding its terms in the order
                // of k.
                WorkVec t(m);
                for (int k = l; k <= n; ++k) {
                    const double aik = s.A(i, k);
                    const double* ck = s.ut.row(k);
                    for (int j = l; j <= m; ++j)
                        t[j] += ck[j - 1] * aik;
                }
                for (int k = l; k <= n; ++k) {
                    const double rk = s.rv1[k];
                    double* ck = s.ut.row(k);
                    for (int j = l; j <= m; ++j)
                        ck[j - 1] += t[j] * rk;
                }
                for (int k = l; k <= n; ++k)
                    s.A(i, k) *= scale;
            }
        }
        s.anorm = std::max(s.anorm, std::fabs(s.w[i]) + std::fabs(s.rv1[i]));
    }
}

// V's columns are independent of each other here: each one only goes through the reflections.
// Only the columns held (vt's rows) are worked out.
void accumulateRight(SvdWork& s) {
    const int n = s.n;
    const int columns = s.vt.rows();
    double g = 0.0;
    int l = n + 1;
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            if (g != 0.0) {
                for (int j = l; j <= n; ++j)
                    s.V(j, i) = (s.A(i, j) / s.A(i, l)) / g;
                const double* vi = s.vt.row(i);
                WorkVec ai(n); // row i of a, gathered once
                for (int k = l; k <= n; ++k)
                    ai[k] = s.A(i, k);
                const double* a1 = &ai[1]; // a1[k - 1] is ai[k]
                int j = l;
                for (; j + 3 <= columns; j += 4) { // four sums at once, as in reflectRows
                    double* const v4[4] = {s.vt.row(j), s.vt.row(j + 1), s.vt.row(j + 2),
                                           s.vt.row(j + 3)};
                    double t4[4];
                    dots4(a1, v4, l, n, t4);
                    for (int u = 0; u < 4; ++u)
                        for (int k = l; k <= n; ++k)
                            v4[u][k - 1] += t4[u] * vi[k - 1];
                }
                for (; j <= columns; ++j) {
                    double* vj = s.vt.row(j);
                    double t = 0.0;
                    for (int k = l; k <= n; ++k)
                        t += ai[k] * vj[k - 1];
                    for (int k = l; k <= n; ++k)
                        vj[k - 1] += t * vi[k - 1];
                }
            }
            for (int j = l; j <= n; ++j) {
                if (j <= columns) s.V(i, j) = 0.0;
                if (i <= columns) s.V(j, i) = 0.0;
            }
        }
        if (i <= columns) s.V(i, i) = 1.0;
        g = s.rv1[i];
        l = i;
    }
}

void accumulateLeft(SvdWork& s) {
    const int m = s.m, n = s.n;
    for (int i = std::min(m, n); i >= 1; --i) {
        const int l = i + 1;
        double g = s.w[i];
        for (int j = l; j <= n; ++j)
            s.A(i, j) = 0.0;
        double* ci = s.ut.row(i);
        if (g != 0.0) {
            g = 1.0 / g;
            const double cii = ci[i - 1];
            reflectRows(s.ut, ci, l, n, l, i, m, [cii, g](double t) { return (t / cii) * g; });
            for (int j = i; j <= m; ++j)
                ci[j - 1] *= g;
        } else {
            for (int j = i; j <= m; ++j)
                ci[j - 1] = 0.0;
        }
        ci[i - 1] += 1.0;
    }
}

// Rotates the columns j and i of a transposed factor (rows j and i of its storage).
void rotate(DenseWork& t, int j, int i, int len, double c, double s) {
    double* rj = t.row(j);
    double* ri = t.row(i);
    for (int k = 0; k < len; ++k) {
        const double x = rj[k];
        const double z = ri[k];
        rj[k] = x * c + z * s;
        ri[k] = z * c - x * s;
    }
}

// Zeroes rv1[l] when w[l - 1] is negligible.
void cancel(SvdWork& s, int l, int k) {
    const int nm = l - 1;
    double c = 0.0, sn = 1.0;
    for (int i = l; i <= k; ++i) {
        const double f = sn * s.rv1[i];
        s.rv1[i] = c * s.rv1[i];
        if (std::fabs(f) + s.anorm == s.anorm) break;
        const double g = s.w[i];
        const double h = Pythag(f, g);
        s.w[i] = h;
        c = g / h;
        sn = -f / h;
        rotate(s.ut, nm, i, s.m, c, sn);
    }
}

void qrSweep(SvdWork& s, int l, int k) {
    double x = s.w[l];
    const int nm = k - 1;
    double y = s.w[nm];
    double g = s.rv1[nm];
    double h = s.rv1[k];
    double z = s.w[k];
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    g = Pythag(f, 1.0);
    f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
    double c = 1.0, sn = 1.0;
    for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = s.rv1[i];
        y = s.w[i];
        h = sn * g;
        g = c * g;
        z = Pythag(f, h);
        s.rv1[j] = z;
        c = f / z;
        sn = h / z;
        f = x * c + g * sn;
        g = g * c - x * sn;
        h = y * sn;
        y *= c;
        rotate(s.vt, j, i, s.n, c, sn);
        z = Pythag(f, h);
        s.w[j] = z;
        if (z != 0.0) {
            c = f / z;
            sn = h / z;
        }
        f = c * g + sn * y;
        x = c * y - sn * g;
        rotate(s.ut, j, i, s.m, c, sn);
    }
    s.rv1[l] = 0.0;
    s.rv1[k] = f;
    s.w[k] = x;
}

void diagonalize(SvdWork& s) {
    for (int k = s.n; k >= 1; --k) {
        for (int its = 1; its <= 30; ++its) {
            bool needCancel = true;
            int l;
            for (l = k; l >= 1; --l) {
                if (std::fabs(s.rv1[l]) + s.anorm == s.anorm) {
                    needCancel = false;
                    break;
                }
                if (l > 1 && std::fabs(s.w[l - 1]) + s.anorm == s.anorm) break;
            }
            if (needCancel) cancel(s, l, k);
            const double z = s.w[k];
            if (l == k) {
                if (z < 0.0) {
                    s.w[k] = -z;
                    double* vk = s.vt.row(k);
                    for (int j = 0; j < s.n; ++j)
                        vk[j] = -vk[j];
                }
                break;
            }
            // After the 30th iteration w[k] is taken as it stands.
            qrSweep(s, l, k);
        }
    }
}

} // namespace

void SVD(std::unique_ptr<Tmatrix>& a, int m, int n, std::unique_ptr<TVect>& w,
         std::unique_ptr<Tmatrix>& V, bool nullSpace) {
    if (!a) throw ElmkException("SVD: no matrix to decompose");
    if (m < 1 || n < 1 || a->nRows() < m || a->nCols() < n) ThrowSubscript("SVD", m, n);
    if (!w) w = std::make_unique<TVect>(n);
    if (w->n() < n) ThrowSubscript("SVD", w->n());
    // A wide matrix is bidiagonal in its first m + 1 columns; the rotations that diagonalize it
    // never reach V's columns beyond those, which hold the null space.
    const int columns = nullSpace ? n : std::min(n, m + 1);
    if (!V) V = std::make_unique<Tmatrix>("Right", Tkind::Rectangular, n, columns);
    if (V->nRows() < n || V->nCols() < columns) ThrowSubscript("SVD", V->nRows(), V->nCols());

    SvdWork s{m, n, DenseWork::from(*a, n, m, true), DenseWork(columns, n), WorkVec(n), WorkVec(n)};
    bidiagonalize(s);
    accumulateRight(s);
    accumulateLeft(s);
    diagonalize(s);

    s.ut.to(*a, true);
    s.vt.to(*V, true);
    for (int i = 1; i <= n; ++i)
        w->data()[i - 1] = s.w[i];
    SortSVD(a, m, n, *w, V);
}

void SortSVD(std::unique_ptr<Tmatrix>& a, int m, int n, TVect& w, std::unique_ptr<Tmatrix>& V) {
    bool sorted = true;
    for (int i = 1; i < n; ++i)
        if (w.geti(i) < w.geti(i + 1)) sorted = false;
    if (sorted) return;
    TiVect index(n);
    FillIndex(index, n);
    SortDescending(w, index, n);
    const int columns = std::min(n, V->nCols());
    auto left = std::make_unique<Tmatrix>("Left - sorted", Tkind::Rectangular, m, n);
    auto right = std::make_unique<Tmatrix>("Right - sorted", Tkind::Rectangular, n, columns);
    for (int i = 1; i <= n; ++i) {
        const int from = index.geti(i);
        for (int r = 1; r <= m; ++r)
            left->Putij(r, i, a->Getij(r, from));
        if (i > columns) continue;
        // A right vector that was left out (see SVD) is a unit vector.
        for (int r = 1; r <= n; ++r)
            right->Putij(r, i, from <= columns ? V->Getij(r, from) : r == from ? 1.0 : 0.0);
    }
    a = std::move(left);
    V = std::move(right);
}
