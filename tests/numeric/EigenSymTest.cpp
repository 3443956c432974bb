#include "numeric/EigenSym.h"
#include "MatrixHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EigenSym, DiagonalMatrix) {
    auto A = MakeMatrix({{1, 0, 0}, {0, 3, 0}, {0, 0, 2}});
    Tmatrix E("E", Tkind::Rectangular, 3, 3);
    TVect d(3);
    EigenSym(3, *A, E, d);
    EXPECT_NEAR(d.geti(1), 3, 1e-15);
    EXPECT_NEAR(d.geti(2), 2, 1e-15);
    EXPECT_NEAR(d.geti(3), 1, 1e-15);
    const int unit[] = {2, 3, 1}; // the axis of each eigenvalue
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_NEAR(std::fabs(E.Getij(r, c)), r == unit[c - 1] ? 1.0 : 0.0, 1e-15);
}

TEST(EigenSym, OneByOne) {
    auto A = MakeMatrix({{-2.5}});
    Tmatrix E("E", Tkind::Rectangular, 1, 1);
    TVect d(1);
    EigenSym(1, *A, E, d);
    EXPECT_EQ(d.geti(1), -2.5);
    EXPECT_EQ(E.Getij(1, 1), 1.0);
}

TEST(EigenSym, DecomposesSymmetricMatrices) {
    for (int n : {2, 6, 25}) {
        auto R = RandomMatrix(n, n, unsigned(n));
        auto A = NaiveProduct(*R, *R, false, true); // symmetric, with a spread of eigenvalues
        for (int i = 1; i <= n; ++i)
            A->Putij(i, i, A->Getij(i, i) - 0.5 * i);
        Tmatrix E("E", Tkind::Rectangular, n, n);
        TVect d(n);
        EigenSym(n, *A, E, d);
        auto AE = NaiveProduct(*A, E);
        auto EtE = NaiveProduct(E, E, true, false);
        for (int i = 1; i <= n; ++i) {
            if (i < n) {
                EXPECT_GE(d.geti(i), d.geti(i + 1));
            }
            for (int j = 1; j <= n; ++j) {
                EXPECT_NEAR(AE->Getij(i, j), E.Getij(i, j) * d.geti(j), 1e-11);
                EXPECT_NEAR(EtE->Getij(i, j), i == j ? 1.0 : 0.0, 1e-12);
            }
        }
    }
}

TEST(EigenSym, LeavesInputAndUsesLeadingBlock) {
    auto A = MakeMatrix({{2, 1, 9}, {1, 2, 9}, {9, 9, 9}});
    auto before = MakeMatrix({{2, 1, 9}, {1, 2, 9}, {9, 9, 9}});
    Tmatrix E("E", Tkind::Rectangular, 2, 2);
    TVect d(2);
    EigenSym(2, *A, E, d);
    EXPECT_NEAR(d.geti(1), 3, 1e-14);
    EXPECT_NEAR(d.geti(2), 1, 1e-14);
    EXPECT_EQ(MaxAbsDiff(*A, *before), 0.0);
}

TEST(Tridiagonalize, QTimesTridiagonalTimesQtIsTheMatrix) {
    const int n = 5;
    auto R = RandomMatrix(n, n, 77);
    auto A = NaiveProduct(*R, *R, false, true);
    Tmatrix work("w", Tkind::Rectangular, n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            work.Putij(i, j, A->Getij(i, j));
    TVect d(n), e(n);
    Tridiagonalize(work, n, d, e);
    EXPECT_EQ(e.geti(1), 0.0);
    Tmatrix T("T", Tkind::Rectangular, n, n);
    for (int i = 1; i <= n; ++i) {
        T.Putij(i, i, d.geti(i));
        if (i > 1) {
            T.Putij(i, i - 1, e.geti(i));
            T.Putij(i - 1, i, e.geti(i));
        }
    }
    auto back = NaiveProduct(*NaiveProduct(work, T), work, false, true);
    EXPECT_LT(MaxAbsDiff(*back, *A), 1e-12);
}
