#include "numeric/LUDecomp.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "numeric/DenseWork.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kTiny = 1e-20;

void checkSquare(const Tmatrix& a, int n, const char* label) {
    if (n < 1 || a.nRows() < n || a.nCols() < n) ThrowSubscript(label, n);
    if (a.isPacked())
        throw ElmkException(std::string(label) + ": LU factors need a fully stored matrix");
}

// 1/(largest |element|) of every row; raises the singular error before anything changes.
std::vector<double> rowScales(const Tmatrix& a, int n) {
    std::vector<double> vv(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double t = std::fabs(a.at(i, j));
            if (t > big) big = t;
        }
        if (big == 0.0) throw ElmkException("LUDCMP: Problem in calculation - matrix is singular");
        vv[size_t(i)] = 1.0 / big;
    }
    return vv;
}

// col[i] -= the sum over k < j of a(i, k) col[k], for the rows i = j .. n. Four rows at a time:
// each sum takes its terms in the same order as alone, but the four chains overlap.
void eliminateBelow(const Tmatrix& a, int j, int n, std::vector<double>& col) {
    const double* c = col.data();
    int i = j;
    for (; i + 3 <= n; i += 4) {
        const double *a0 = a.row(i), *a1 = a.row(i + 1), *a2 = a.row(i + 2), *a3 = a.row(i + 3);
        double s0 = c[i], s1 = c[i + 1], s2 = c[i + 2], s3 = c[i + 3];
        for (int k = 1; k < j; ++k) {
            const double ck = c[k];
            s0 -= a0[k - 1] * ck;
            s1 -= a1[k - 1] * ck;
            s2 -= a2[k - 1] * ck;
            s3 -= a3[k - 1] * ck;
        }
        col[size_t(i)] = s0;
        col[size_t(i + 1)] = s1;
        col[size_t(i + 2)] = s2;
        col[size_t(i + 3)] = s3;
    }
    for (; i <= n; ++i) {
        const double* ai = a.row(i);
        double sum = c[i];
        for (int k = 1; k < j; ++k)
            sum -= ai[k - 1] * c[k];
        col[size_t(i)] = sum;
    }
}

} // namespace

void ludcmp(Tmatrix& a, int n, TiVect& index, double& d) {
    checkSquare(a, n, "ludcmp");
    if (index.n() < n) ThrowSubscript("ludcmp", index.n());
    std::vector<double> vv = rowScales(a, n);
    d = 1.0;
    int imax = 0;
    // Column j is worked on in a contiguous copy; the rows it is combined with are read in place.
    std::vector<double> col(size_t(n) + 1);
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i)
            col[size_t(i)] = a.at(i, j);
        for (int i = 1; i < j; ++i) {
            const double* ai = a.row(i);
            double sum = col[size_t(i)];
            for (int k = 1; k < i; ++k)
                sum -= ai[k - 1] * col[size_t(k)];
            col[size_t(i)] = sum;
        }
        eliminateBelow(a, j, n, col);
        double big = 0.0;
        bool found = false;
        for (int i = j; i <= n; ++i) {
            const double dum = vv[size_t(i)] * std::fabs(col[size_t(i)]);
            if (dum > big) {
                big = dum;
                imax = i;
                found = true;
            }
        }
        // Every candidate pivot is zero: keep the row in place (its pivot becomes kTiny).
        if (!found) imax = j;
        for (int i = 1; i <= n; ++i)
            a.at(i, j) = col[size_t(i)];
        if (imax != j) {
            for (int k = 1; k <= n; ++k)
                std::swap(a.at(imax, k), a.at(j, k));
            d = -d;
            vv[size_t(imax)] = vv[size_t(j)];
        }
        index.Puti(j, imax);
        if (j < n) {
            if (a.at(j, j) == 0.0) a.at(j, j) = kTiny;
            const double dum = 1.0 / a.at(j, j);
            for (int i = j + 1; i <= n; ++i)
                a.at(i, j) *= dum;
        }
    }
    if (a.at(n, n) == 0.0) a.at(n, n) = kTiny;
}

void lubksb(const Tmatrix& a, int n, const TiVect& index, TVect& b) {
    checkSquare(a, n, "lubksb");
    if (index.n() < n) ThrowSubscript("lubksb", index.n());
    if (b.n() < n) ThrowSubscript("lubksb", b.n());
    double* x = b.data();
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        const int ip = index.geti(i);
        if (ip < 1 || ip > n) ThrowSubscript("lubksb", ip);
        double sum = x[ip - 1];
        x[ip - 1] = x[i - 1];
        if (ii != 0) {
            const double* ai = a.row(i);
            for (int j = ii; j < i; ++j)
                sum -= ai[j - 1] * x[j - 1];
        } else if (sum != 0.0) {
            ii = i;
        }
        x[i - 1] = sum;
        if (i % 200 == 0) ProcessMessages();
    }
    for (int i = n; i >= 1; --i) {
        const double* ai = a.row(i);
        double sum = x[i - 1];
        for (int j = i + 1; j <= n; ++j)
            sum -= ai[j - 1] * x[j - 1];
        if (a.at(i, i) == 0.0)
            throw ElmkException("Error in lubksb: matrix singular, unable to invert.");
        x[i - 1] = sum / a.at(i, i);
    }
}

DenseWork LUInverse(const Tmatrix& a, int n, const TiVect& index) {
    checkSquare(a, n, "lubksb");
    if (index.n() < n) ThrowSubscript("lubksb", index.n());
    // lubksb's row swaps carry the 1 of each unit vector down until the step that takes it up,
    // its first non-zero row (ii): column[i] is the unit vector taken up at step i. Its solution
    // is 0 above row i and 1 at row i, and from there on lubksb subtracts the same terms as a
    // solve of the unit lower factor for the i-th unit vector without any swaps. So that solve,
    // column by column in the order of i, skips only the zeros lubksb skips.
    std::vector<int> holder(static_cast<size_t>(n) + 1), column(static_cast<size_t>(n) + 1);
    for (int r = 1; r <= n; ++r)
        holder[size_t(r)] = r;
    for (int i = 1; i <= n; ++i) {
        const int ip = index.geti(i);
        if (ip < 1 || ip > n) ThrowSubscript("lubksb", ip);
        column[size_t(i)] = holder[size_t(ip)];
        holder[size_t(ip)] = holder[size_t(i)];
    }
    DenseWork x(n, n);
    for (int i = 1; i <= n; ++i) {
        const double* ai = a.row(i);
        double* xi = x.row(i);
        for (int j = 1; j < i; ++j) {
            const double aij = ai[j - 1];
            const double* xj = x.row(j);
            for (int q = 0; q < j; ++q)
                xi[q] -= aij * xj[q];
        }
        xi[i - 1] = 1.0;
        if (i % 200 == 0) ProcessMessages();
    }
    for (int i = n; i >= 1; --i) {
        const double* ai = a.row(i);
        double* xi = x.row(i);
        for (int j = i + 1; j <= n; ++j) {
            const double aij = ai[j - 1];
            const double* xj = x.row(j);
            for (int q = 0; q < n; ++q)
                xi[q] -= aij * xj[q];
        }
        const double pivot = ai[i - 1];
        if (pivot == 0.0)
            throw ElmkException("Error in lubksb: matrix singular, unable to invert.");
        for (int q = 0; q < n; ++q)
            xi[q] /= pivot;
        if (i % 200 == 0) ProcessMessages();
    }
    DenseWork inverse(n, n);
    for (int r = 1; r <= n; ++r) {
        const double* xr = x.row(r);
        double* yr = inverse.row(r);
        for (int q = 1; q <= n; ++q)
            yr[column[size_t(q)] - 1] = xr[q - 1];
    }
    return inverse;
}

void MatInverse(const Tmatrix& A, std::unique_ptr<Tmatrix>& R) {
    const int n = A.nRows();
    if (A.nCols() != n) throw ElmkException("Matrix operation (inverse) not defined");
    Tmatrix work("temp", Tkind::Rectangular, n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            work.at(i, j) = A.at(i, j);
    if (!R) R = std::make_unique<Tmatrix>(A.comment() + "-inverse", Tkind::Rectangular, n, n);
    TiVect index(n);
    double d = 0;
    ludcmp(work, n, index, d);
    const DenseWork inverse = LUInverse(work, n, index);
    // The solution for the i-th unit vector is column i of the inverse.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            R->Putij(j, i, inverse(j, i));
}
