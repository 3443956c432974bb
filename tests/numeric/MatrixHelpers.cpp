/*
 * Builds small matrices for the numeric tests and checks results with plain arithmetic. MakeMatrix
 * and RandomMatrix supply inputs, NaiveProduct computes a reference product, and MaxAbsDiff
 * reduces a comparison to one number. Elements are addressed from 1 throughout.
 */
#include "MatrixHelpers.h"

#include <algorithm>
#include <cmath>
#include <random>

std::unique_ptr<Tmatrix> MakeMatrix(std::initializer_list<std::initializer_list<double>> rows,
                                    const char* comment) {
    const int r = static_cast<int>(rows.size());
    // The first row fixes the column count, so there must be at least one row and no row may be
    // longer than it.
    const int c = static_cast<int>(rows.begin()->size());
    auto m = std::make_unique<Tmatrix>(comment, Tkind::Rectangular, r, c);
    int i = 1;
    for (const auto& row : rows) {
        int j = 1;
        for (double v : row)
            m->Putij(i, j++, v);
        ++i;
    }
    return m;
}

std::unique_ptr<Tmatrix> RandomMatrix(int rows, int cols, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    auto m = std::make_unique<Tmatrix>("random", Tkind::Rectangular, rows, cols);
    // Filled row by row from one generator, so equal size and seed give equal matrices.
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m->Putij(i, j, dist(gen));
    return m;
}

std::unique_ptr<Tmatrix> NaiveProduct(const Tmatrix& A, const Tmatrix& B, bool transposeA,
                                      bool transposeB) {
    auto get = [](const Tmatrix& M, bool t, int i, int j) {
        return t ? M.Getij(j, i) : M.Getij(i, j);
    };
    // The product is p x q times q x r. q comes from A alone, so B must match it after its own
    // transposition.
    const int p = transposeA ? A.nCols() : A.nRows();
    const int q = transposeA ? A.nRows() : A.nCols();
    const int r = transposeB ? B.nRows() : B.nCols();
    auto C = std::make_unique<Tmatrix>("naive", Tkind::Rectangular, p, r);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= r; ++j) {
            double s = 0.0;
            for (int k = 1; k <= q; ++k)
                s += get(A, transposeA, i, k) * get(B, transposeB, k, j);
            C->Putij(i, j, s);
        }
    return C;
}

double MaxAbsDiff(const Tmatrix& A, const Tmatrix& B) {
    double d = 0.0;
    // The size is taken from A, so B must be at least as large.
    for (int i = 1; i <= A.nRows(); ++i)
        for (int j = 1; j <= A.nCols(); ++j)
            d = std::max(d, std::fabs(A.Getij(i, j) - B.Getij(i, j)));
    return d;
}
