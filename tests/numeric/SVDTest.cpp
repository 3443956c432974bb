/*
 * Checks the singular value decomposition by multiplying its factors back together and by looking
 * at the order, sign and ownership of the results. SVD replaces its input with the left vectors,
 * so the tests that rebuild the product keep or make a second, equal matrix to compare with.
 * Sorting may put a new object behind the caller's pointer, which the first two tests pin down
 * from both sides.
 */
#include "numeric/SVD.h"
#include "MatrixHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A = U.diag(w).V', V'V = I, w non-increasing and non-negative.
void expectDecomposition(const Tmatrix& A, const Tmatrix& U, const TVect& w, const Tmatrix& V,
                         int m, int n) {
    for (int i = 1; i <= n; ++i) {
        EXPECT_GE(w.geti(i), 0.0);
        if (i < n) {
            EXPECT_GE(w.geti(i), w.geti(i + 1));
        }
    }
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) {
            // Element (i, j) is the sum over k of U(i, k) w(k) V(j, k); V is read with its indices
            // swapped because the product uses V'.
            double s = 0.0;
            for (int k = 1; k <= n; ++k)
                s += U.Getij(i, k) * w.geti(k) * V.Getij(j, k);
            EXPECT_NEAR(s, A.Getij(i, j), 1e-12);
        }
    // Only V is tested for orthonormal columns. For m < n, U has more columns than rows, so its
    // columns cannot all be orthonormal.
    auto VtV = NaiveProduct(V, V, true, false);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            EXPECT_NEAR(VtV->Getij(i, j), i == j ? 1.0 : 0.0, 1e-12);
}

} // namespace

TEST(SVD, OrthogonalColumnsAreSortedIntoNewMatrices) {
    // Columns of norm 1 and 2.
    auto a = MakeMatrix({{1, 0}, {0, 2}, {0, 0}});
    Tmatrix* before = a.get();
    std::unique_ptr<TVect> w;
    std::unique_ptr<Tmatrix> V;
    SVD(a, 3, 2, w, V);
    EXPECT_NEAR(w->geti(1), 2.0, 1e-15);
    EXPECT_NEAR(w->geti(2), 1.0, 1e-15);
    EXPECT_NE(a.get(), before);
    EXPECT_EQ(a->comment(), "Left - sorted");
    EXPECT_EQ(V->comment(), "Right - sorted");
    // The larger column was the second one, so after sorting both first vectors point along axis
    // 2. Their sign is not fixed, hence the absolute value.
    EXPECT_NEAR(std::fabs(a->Getij(2, 1)), 1.0, 1e-15);
    EXPECT_NEAR(std::fabs(V->Getij(2, 1)), 1.0, 1e-15);
    expectDecomposition(*MakeMatrix({{1, 0}, {0, 2}, {0, 0}}), *a, *w, *V, 3, 2);
}

TEST(SVD, AlreadySortedKeepsTheObjects) {
    auto a = MakeMatrix({{2, 0}, {0, 1}, {0, 0}});
    Tmatrix* before = a.get();
    std::unique_ptr<TVect> w;
    std::unique_ptr<Tmatrix> V;
    SVD(a, 3, 2, w, V);
    EXPECT_EQ(a.get(), before);
    EXPECT_EQ(V->comment(), "Right");
    EXPECT_NEAR(w->geti(1), 2.0, 1e-15);
}

// Singular values cannot be negative, so the signs of -3 and -1 must end up in the vectors;
// rebuilding A shows that they did.
TEST(SVD, NegativeDiagonalGivesPositiveValues) {
    auto A = MakeMatrix({{-3, 0}, {0, -1}});
    auto a = MakeMatrix({{-3, 0}, {0, -1}});
    std::unique_ptr<TVect> w;
    std::unique_ptr<Tmatrix> V;
    SVD(a, 2, 2, w, V);
    EXPECT_NEAR(w->geti(1), 3.0, 1e-15);
    EXPECT_NEAR(w->geti(2), 1.0, 1e-15);
    expectDecomposition(*A, *a, *w, *V, 2, 2);
}

TEST(SVD, TallWideAndRankDeficient) {
    struct Case {
        int m, n;
    };
    for (Case c : {Case{7, 4}, Case{4, 7}, Case{1, 5}, Case{30, 12}}) {
        // The same size and seed give two equal matrices, 7 * 31 + 4 = 221 for the first case: A
        // stays as the reference while a is overwritten.
        auto A = RandomMatrix(c.m, c.n, unsigned(c.m * 31 + c.n));
        auto a = RandomMatrix(c.m, c.n, unsigned(c.m * 31 + c.n));
        std::unique_ptr<TVect> w;
        std::unique_ptr<Tmatrix> V;
        SVD(a, c.m, c.n, w, V);
        SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n));
        expectDecomposition(*A, *a, *w, *V, c.m, c.n);
        // A wide matrix has rank at most m, so the values after the m-th vanish. For m >= n the
        // loop does not run.
        for (int i = c.m + 1; i <= c.n; ++i)
            EXPECT_NEAR(w->geti(i), 0.0, 1e-12);
    }
    // Rank 1: one non-zero singular value, sorted first.
    auto A = MakeMatrix({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}, {0, 0, 0}});
    auto a = MakeMatrix({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}, {0, 0, 0}});
    std::unique_ptr<TVect> w;
    std::unique_ptr<Tmatrix> V;
    SVD(a, 4, 3, w, V);
    // The matrix is v v' for v = (1, 2, 3) plus a zero row, so its one non-zero singular value is
    // 1 + 4 + 9 = 14.
    EXPECT_NEAR(w->geti(1), 14.0, 1e-12);
    EXPECT_NEAR(w->geti(2), 0.0, 1e-12);
    EXPECT_NEAR(w->geti(3), 0.0, 1e-12);
    expectDecomposition(*A, *a, *w, *V, 4, 3);
}

TEST(SVD, WideWithoutTheNullSpaceKeepsEverythingElseBitForBit) {
    const int m = 7, n = 23;
    auto a = RandomMatrix(m, n, 5u);
    std::unique_ptr<Tmatrix> full, thin;
    a->CopyTo(full);
    a->CopyTo(thin);
    std::unique_ptr<TVect> wFull, wThin;
    std::unique_ptr<Tmatrix> vFull, vThin;
    SVD(full, m, n, wFull, vFull);
    SVD(thin, m, n, wThin, vThin, false);
    // With the last argument false, V has 8 columns here instead of 23.
    ASSERT_EQ(vThin->nCols(), m + 1);
    for (int k = 1; k <= n; ++k) {
        // Compared exactly, without a tolerance: leaving out the null space must not alter a
        // single rounding step in the values or left vectors.
        ASSERT_EQ(wThin->geti(k), wFull->geti(k)) << k;
        for (int i = 1; i <= m; ++i)
            ASSERT_EQ(thin->Getij(i, k), full->Getij(i, k)) << i << ", " << k;
    }
    // The right vectors of the m non-zero singular values, which sort first.
    for (int k = 1; k <= m; ++k)
        for (int j = 1; j <= n; ++j)
            ASSERT_EQ(vThin->Getij(j, k), vFull->Getij(j, k)) << j << ", " << k;
}
