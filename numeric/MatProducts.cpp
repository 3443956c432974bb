#include "numeric/MatProducts.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "numeric/DenseWork.h"

#include <vector>

namespace {

// Row pointers into a matrix; a packed matrix is expanded into a full copy first.
class Rows {
public:
    explicit Rows(const Tmatrix& m) : m_(&m) {
        if (!m.isPacked()) return;
        copy_ = std::make_unique<Tmatrix>(m.comment(), Tkind::Rectangular, m.nRows(), m.nCols());
        for (int i = 1; i <= m.nRows(); ++i)
            for (int j = 1; j <= m.nCols(); ++j)
                copy_->at(i, j) = m.at(i, j);
        m_ = copy_.get();
    }
    const double* operator[](int i) const { return m_->row(i); }

private:
    const Tmatrix* m_;
    std::unique_ptr<Tmatrix> copy_;
};

// Creates the result when empty; an existing one that is too small fails at its first element
// outside the bounds, with the matrix's own subscript error.
Tmatrix& result(std::unique_ptr<Tmatrix>& C, int rows, int cols, const char* comment) {
    if (!C) {
        C = std::make_unique<Tmatrix>(comment, Tkind::Rectangular, rows, cols);
    } else if (rows > 0 && cols > 0) {
        if (C->nCols() < cols) C->Putij(1, C->nCols() + 1, 0.0);
        if (C->nRows() < rows) C->Putij(C->nRows() + 1, 1, 0.0);
    }
    return *C;
}

void pumpEvery200(int i) {
    if (i % 200 == 0) ProcessMessages();
}

double dot(const double* a, const double* b, int n) {
    double s = 0.0;
    for (int k = 0; k < n; ++k)
        s += a[k] * b[k];
    return s;
}

// T := A.B (p x r) as plain storage.
DenseWork product(const Tmatrix& A, const Tmatrix& B) {
    const int p = A.nRows(), q = A.nCols(), r = B.nCols();
    Rows a(A), b(B);
    DenseWork t(p, r);
    for (int i = 1; i <= p; ++i) {
        double* ti = t.row(i);
        const double* ai = a[i];
        for (int k = 1; k <= q; ++k) {
            const double aik = ai[k - 1];
            const double* bk = b[k];
            for (int j = 0; j < r; ++j)
                ti[j] += aik * bk[j];
        }
        pumpEvery200(i);
    }
    return t;
}

// Four dot products of a with b0 .. b3 at once: each sum is dot's, term by term in the same
// order, but the four chains of additions overlap.
void dot4(const double* a, const double* const b[4], int n, double s[4]) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int k = 0; k < n; ++k) {
        const double ak = a[k];
        s0 += ak * b[0][k];
        s1 += ak * b[1][k];
        s2 += ak * b[2][k];
        s3 += ak * b[3][k];
    }
    s[0] = s0;
    s[1] = s1;
    s[2] = s2;
    s[3] = s3;
}

// C(i, j) = C(j, i) := dot(rows i of X, row j of Y) for j <= i.
void symmetricRowProducts(const DenseWork& X, const Tmatrix& Y, Tmatrix& C) {
    Rows y(Y);
    const int n = X.cols();
    for (int i = 1; i <= X.rows(); ++i) {
        const double* xi = X.row(i);
        int j = 1;
        for (; j + 3 <= i; j += 4) {
            const double* const b[4] = {y[j], y[j + 1], y[j + 2], y[j + 3]};
            double s[4];
            dot4(xi, b, n, s);
            for (int t = 0; t < 4; ++t) {
                C.at(i, j + t) = s[t];
                C.at(j + t, i) = s[t];
            }
        }
        for (; j <= i; ++j) {
            const double s = dot(xi, y[j], n);
            C.at(i, j) = s;
            C.at(j, i) = s;
        }
        pumpEvery200(i);
    }
}

} // namespace

void MatMult(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C) {
    if (A.nCols() != B.nRows()) throw ElmkException("Matrix operation (A*B) not defined");
    Tmatrix& c = result(C, A.nRows(), B.nCols(), "A*B=C");
    const DenseWork t = product(A, B);
    for (int i = 1; i <= t.rows(); ++i)
        for (int j = 1; j <= t.cols(); ++j)
            c.at(i, j) = t(i, j);
}

void MatMultBt(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C) {
    if (A.nCols() != B.nCols()) throw ElmkException("Matrix operation (A*Bt) not defined");
    Tmatrix& c = result(C, A.nRows(), B.nRows(), "A*Bt=C");
    Rows a(A), b(B);
    for (int i = 1; i <= A.nRows(); ++i) {
        for (int j = 1; j <= B.nRows(); ++j)
            c.at(i, j) = dot(a[i], b[j], A.nCols());
        pumpEvery200(i);
    }
}

void MatAtA(const Tmatrix& A, std::unique_ptr<Tmatrix>& C) {
    const int p = A.nRows(), q = A.nCols();
    Tmatrix& c = result(C, q, q, "At*A=C");
    Rows a(A);
    // Accumulate the lower triangle row of A by row of A, so every access is contiguous.
    DenseWork s(q, q);
    for (int k = 1; k <= p; ++k) {
        const double* ak = a[k];
        for (int i = 1; i <= q; ++i) {
            const double aki = ak[i - 1];
            double* si = s.row(i);
            for (int j = 0; j < i; ++j)
                si[j] += aki * ak[j];
        }
        pumpEvery200(k);
    }
    for (int i = 1; i <= q; ++i)
        for (int j = 1; j <= i; ++j) {
            c.at(i, j) = s(i, j);
            c.at(j, i) = s(i, j);
        }
}

void MatAAt(const Tmatrix& A, std::unique_ptr<Tmatrix>& C) {
    Tmatrix& c = result(C, A.nRows(), A.nRows(), "A*At=C");
    symmetricRowProducts(DenseWork::from(A, A.nRows(), A.nCols(), false), A, c);
}

void MatABAt(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C) {
    if (A.nCols() != B.nRows() || B.nCols() != A.nCols())
        throw ElmkException("Matrix operation (A*B*At) not defined");
    Tmatrix& c = result(C, A.nRows(), A.nRows(), "A*B*At=C");
    // (A.B) first, then its rows against the rows of A: O(p.q^2 + p^2.q) instead of O(p^2.q^2).
    symmetricRowProducts(product(A, B), A, c);
}

void MatKron(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C) {
    const int p = A.nRows(), q = A.nCols(), r = B.nRows(), s = B.nCols();
    if (C && (C->nRows() != p * r || C->nCols() != q * s))
        throw ElmkException("Result matrix wrong size (A kron B).");
    if (!C) C = std::make_unique<Tmatrix>("kron(A,B)", Tkind::Rectangular, p * r, q * s);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= q; ++j) {
            const double aij = A.at(i, j);
            for (int k = 1; k <= r; ++k)
                for (int l = 1; l <= s; ++l)
                    C->at((i - 1) * r + k, (j - 1) * s + l) = aij * B.at(k, l);
        }
}
