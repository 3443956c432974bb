// A tree with a node that has one child: (((1:1,2:1):1):1,3:3). The root is HTU 1, the
// single-child node A (length 1) is HTU 2, its child B = (1,2) (length 1) is HTU 3. Depths from
// the root: A 1, B 2, every tip 3.
#include "TreeTestUtil.h"

#include "tree/AdditiveFit.h"
#include "tree/CovarianceRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
const char* const kTree = "(((1:1,2:1):1):1,3:3);";

using Dense = std::vector<std::vector<double>>;

Dense Rows(const Tmatrix& m) {
    Dense d(size_t(m.nRows()), std::vector<double>(size_t(m.nCols())));
    for (int i = 1; i <= m.nRows(); ++i)
        for (int j = 1; j <= m.nCols(); ++j)
            d[size_t(i - 1)][size_t(j - 1)] = m.Getij(i, j);
    return d;
}

Dense StreamedRows(const TAdditiveTree& tree, TCovariance which) {
    TCovarianceRows rows(tree, which);
    Dense d(size_t(rows.nRows()), std::vector<double>(size_t(rows.nCols())));
    for (int i = 1; i <= rows.nRows(); ++i)
        rows.row(i, rows.nCols(), d[size_t(i - 1)].data());
    return d;
}

// Solves A x = b by Gaussian elimination with partial pivoting.
std::vector<double> Solve(Dense a, std::vector<double> b) {
    const size_t n = b.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        std::swap(b[k], b[p]);
        for (size_t i = k + 1; i < n; ++i) {
            double f = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j)
                a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    for (size_t k = n; k-- > 0;) {
        double s = b[k];
        for (size_t j = k + 1; j < n; ++j)
            s -= a[k][j] * x[j];
        x[k] = s / a[k][k];
    }
    return x;
}

// Ancestral states by generalized least squares: the root r = (1'V⁻¹y) / (1'V⁻¹1), and HTU h
// = r + C_h V⁻¹ (y - r), V the OTU covariances and C_h the row of HTU h against the OTUs.
std::vector<double> GlsAncestors(const Dense& V, const Dense& C, const std::vector<double>& y) {
    const std::vector<double> ones(y.size(), 1.0);
    const std::vector<double> vy = Solve(V, y), v1 = Solve(V, ones);
    double num = 0, den = 0;
    for (size_t j = 0; j < y.size(); ++j) {
        num += vy[j];
        den += v1[j];
    }
    const double r = num / den;
    std::vector<double> residual(y.size());
    for (size_t j = 0; j < y.size(); ++j)
        residual[j] = y[j] - r;
    const std::vector<double> w = Solve(V, residual);
    std::vector<double> htu;
    for (const std::vector<double>& row : C) {
        double s = r;
        for (size_t j = 0; j < y.size(); ++j)
            s += row[j] * w[j];
        htu.push_back(s);
    }
    return htu;
}

// Covariances by hand: the depth of the most recent common ancestor.
const Dense kCovOTU = {{3, 2, 0}, {2, 3, 0}, {0, 0, 3}};
const Dense kCovHTUxOTU = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
const Dense kCovHTUxHTU = {{0, 0, 0}, {0, 1, 1}, {0, 1, 2}};
} // namespace

TEST(SingleChild, DescriptorsLayoutAndCovariances) {
    std::vector<std::string> lines;
    TAdditiveTree t = ReadNexusString(NexusWith(kTree), &lines);
    EXPECT_EQ(t.nTreeOTUs, 3);
    EXPECT_EQ(t.nHTUs(), 3);
    EXPECT_EQ(t.TipOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.JoinLevels, (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(t.JoinHTUs, (std::vector<int>{-3, -1, 0}));
    EXPECT_EQ(t.HTUDepths, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(t.HTUFirstTips, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "", "Tree descriptors:", "  OTU      Level     Height   HTU",
                         "    1     2.0000     3.0000    -3", "    2     0.0000     3.0000    -1",
                         "    3     0.0000     3.0000     0"}));
    // The single-child node's bar is one point at its child's row (tips at rows 3, 2, 1).
    const Tnode* a = t.Root()->descend.get();
    const Tnode* b = a->descend.get();
    EXPECT_EQ(b->ybar, 2.5);
    EXPECT_EQ(a->y1, 2.5);
    EXPECT_EQ(a->y2, 2.5);
    EXPECT_EQ(a->ybar, 2.5);
    EXPECT_EQ(t.Root()->ybar, (2.5 + 1) / 2);

    EXPECT_EQ(Rows(t.CovOTU()), kCovOTU);
    EXPECT_EQ(Rows(t.CovHTUxOTU()), kCovHTUxOTU);
    EXPECT_EQ(Rows(t.CovHTUxHTU()), kCovHTUxHTU);
    EXPECT_EQ(StreamedRows(t, TCovariance::OTU), kCovOTU);
    EXPECT_EQ(StreamedRows(t, TCovariance::HTUxOTU), kCovHTUxOTU);
    EXPECT_EQ(StreamedRows(t, TCovariance::HTUxHTU), kCovHTUxHTU);
}

TEST(SingleChild, AncestralStatesAreThoseOfGeneralizedLeastSquares) {
    TAdditiveTree t = ReadNexusString(NexusWith(kTree));
    Tmatrix w("Weight matrix", Tkind::Rectangular, 3, 2);
    const double values[3][2] = {{0.3, -1.2}, {0.9, 0.4}, {-0.5, 2.0}};
    for (int i = 1; i <= 3; ++i)
        for (int c = 1; c <= 2; ++c)
            w.Putij(i, c, values[i - 1][c - 1]);
    std::vector<std::string> lines;
    TAdditiveFit fit =
        FitAdditiveTree(t, w, true, nullptr, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_EQ(fit.nHTUs, 3);
    for (int c = 1; c <= 2; ++c) {
        std::vector<double> y{values[0][c - 1], values[1][c - 1], values[2][c - 1]};
        std::vector<double> expected = GlsAncestors(kCovOTU, kCovHTUxOTU, y);
        for (int h = 1; h <= 3; ++h)
            EXPECT_NEAR(fit.HTUWeightMatrix->Getij(h, c), expected[size_t(h - 1)], 1e-12) << h;
        // The single-child node lies on the way from the root to its child, halfway here.
        EXPECT_NEAR(fit.HTUWeightMatrix->Getij(2, c),
                    (fit.HTUWeightMatrix->Getij(1, c) + fit.HTUWeightMatrix->Getij(3, c)) / 2,
                    1e-12);
    }
    // Column j of CoeffMatrix is every HTU's estimate from the unit vector of OTU j.
    for (int j = 1; j <= 3; ++j) {
        std::vector<double> unit(3, 0.0);
        unit[size_t(j - 1)] = 1;
        std::vector<double> expected = GlsAncestors(kCovOTU, kCovHTUxOTU, unit);
        for (int h = 1; h <= 3; ++h)
            EXPECT_NEAR(fit.CoeffMatrix().Getij(h, j), expected[size_t(h - 1)], 1e-12);
    }

    // Contrasts: B compares OTUs 1 and 2 and its stem becomes 1 + 1/2; A has none and passes
    // B's estimate up with the stem 1 + 1.5; the root compares it (2.5) with OTU 3 (3).
    const Tmatrix& k = fit.ContrastCoeffs();
    const double r = std::sqrt(5.5);
    const Dense expected = {
        {0.5 / r, 0, std::sqrt(0.5)}, {0.5 / r, 0, -std::sqrt(0.5)}, {-1 / r, 0, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int h = 1; h <= 3; ++h)
            EXPECT_NEAR(k.Getij(i, h), expected[size_t(i - 1)][size_t(h - 1)], 1e-12);
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("HTU 2 has one branch below it and no contrast"));
    EXPECT_TRUE(has("    1    1.36364"));
    EXPECT_TRUE(has("    2    2.50000"));
    EXPECT_TRUE(has("    3    1.50000"));
}

TEST(SingleChild, ChainsOfSingleChildNodesMatchTheirPaths) {
    // The contrasts of a tree do not change when a branch is cut into a chain of single-child
    // nodes; the ancestral states of the nodes both trees have do not change either.
    TAdditiveTree plain = ReadNexusString(NexusWith("((1:1,(2:0.5,3:2):1.5):1,(4:1,5:3):2);"));
    TAdditiveTree chained =
        ReadNexusString(NexusWith("((1:1,(((2:0.5,3:2):0.5):0.25):0.75):1,((4:1,5:3):1.5):0.5);"));
    Tmatrix w("Weight matrix", Tkind::Rectangular, 5, 1);
    const double x[] = {0.7, -0.2, 1.3, 0.1, -0.9};
    for (int i = 1; i <= 5; ++i)
        w.Putij(i, 1, x[i - 1]);
    TAdditiveFit a = FitAdditiveTree(plain, w, false, nullptr, {});
    TAdditiveFit b = FitAdditiveTree(chained, w, false, nullptr, {});
    // HTU numbers: plain root 1, (1,(2,3)) 2, (2,3) 3, (4,5) 4; chained root 1, (1,...) 2,
    // (2,3) 5, (4,5) 7, and the single-child nodes 3, 4 and 6.
    const std::pair<int, int> same[] = {{1, 1}, {2, 2}, {3, 5}, {4, 7}};
    for (auto [p, c] : same) {
        EXPECT_NEAR(a.HTUWeightMatrix->Getij(p, 1), b.HTUWeightMatrix->Getij(c, 1), 1e-12);
        for (int i = 1; i <= 5; ++i)
            EXPECT_NEAR(a.ContrastCoeffs().Getij(i, p), b.ContrastCoeffs().Getij(i, c), 1e-12);
    }
    for (int h : {3, 4, 6})
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(b.ContrastCoeffs().Getij(i, h), 0) << h;
}
