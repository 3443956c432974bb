// The shape model of the workspace: on the aligned shapes of its OTUs, by OLS without a tree and
// by GLS on the additive tree, checked against the textbook formulas with a dense C.
#include "TestSupport.h"
#include "session/Workspace.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Six quadrilaterals, each bent its own way.
std::string SixSpecimens() {
    const char* ids[] = {"a", "b", "c", "d", "e", "f"};
    std::string text;
    for (int s = 0; s < 6; ++s) {
        text += "LM=4\n";
        const double base[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1.2}};
        for (int i = 0; i < 4; ++i)
            text += std::to_string(base[i][0] + 0.1 * std::sin(1.3 * s + 2.1 * i) + s) + " " +
                    std::to_string(base[i][1] + 0.08 * std::cos(0.7 * s * (i + 2))) + "\n";
        text += std::string("ID=") + ids[s] + "\n";
    }
    return text;
}

// The tree's tips a..f lie 1.5, 2.5, 2, 2.5, 3.5 and 2.5 from the root; a and b share 0.5, c, d
// and e share 1, d and e share 2.
const char* const kTree = "((a:1,b:2):0.5,(c:1,(d:0.5,e:1.5):1):1,f:2.5);";
const double kC[6][6] = {{1.5, 0.5, 0, 0, 0, 0}, {0.5, 2.5, 0, 0, 0, 0}, {0, 0, 2, 1, 1, 0},
                         {0, 0, 1, 2.5, 2, 0},   {0, 0, 1, 2, 3.5, 0},   {0, 0, 0, 0, 0, 2.5}};
const double kX[6] = {0.3, -1.2, 0.8, 2.0, -0.5, 1.1};
const char* const kHabit[6] = {"burrowing", "climbing", "burrowing",
                               "climbing",  "climbing", "burrowing"};

using Matrix = std::vector<std::vector<double>>;

// Solves A X = B by Gauss-Jordan elimination with partial pivoting.
Matrix Solve(Matrix A, Matrix B) {
    const size_t n = A.size();
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::abs(A[r][c]) > std::abs(A[pivot][c])) pivot = r;
        std::swap(A[c], A[pivot]);
        std::swap(B[c], B[pivot]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = A[r][c] / A[c][c];
            for (size_t j = 0; j < n; ++j)
                A[r][j] -= f * A[c][j];
            for (size_t j = 0; j < B[r].size(); ++j)
                B[r][j] -= f * B[c][j];
        }
    }
    for (size_t r = 0; r < n; ++r)
        for (double& b : B[r])
            b /= A[r][r];
    return B;
}

Matrix Transposed(const Matrix& A) {
    Matrix T(A[0].size(), std::vector<double>(A.size()));
    for (size_t i = 0; i < A.size(); ++i)
        for (size_t j = 0; j < A[i].size(); ++j)
            T[j][i] = A[i][j];
    return T;
}

Matrix Product(const Matrix& A, const Matrix& B) {
    Matrix P(A.size(), std::vector<double>(B[0].size(), 0.0));
    for (size_t i = 0; i < A.size(); ++i)
        for (size_t k = 0; k < B.size(); ++k)
            for (size_t j = 0; j < B[0].size(); ++j)
                P[i][j] += A[i][k] * B[k][j];
    return P;
}

// The GLS fit of Y on the first `cols` columns of X for the weight W = C^-1: its coefficients
// and residual sum of squares tr(E' W E).
struct DenseFit {
    Matrix B, E;
    double rss = 0;
};
DenseFit Fit(const Matrix& X, size_t cols, const Matrix& Y, const Matrix& W) {
    Matrix Xr(X.size());
    for (size_t i = 0; i < X.size(); ++i)
        Xr[i].assign(X[i].begin(), X[i].begin() + long(cols));
    const Matrix XtW = Product(Transposed(Xr), W);
    DenseFit f;
    f.B = Solve(Product(XtW, Xr), Product(XtW, Y));
    f.E = Y;
    const Matrix fitted = Product(Xr, f.B);
    for (size_t i = 0; i < Y.size(); ++i)
        for (size_t j = 0; j < Y[i].size(); ++j)
            f.E[i][j] -= fitted[i][j];
    const Matrix WE = Product(W, f.E);
    for (size_t i = 0; i < Y.size(); ++i)
        for (size_t j = 0; j < Y[i].size(); ++j)
            f.rss += f.E[i][j] * WE[i][j];
    return f;
}

VariableTable Variables() {
    VariableTable t;
    t.nRows = 6;
    t.columns = {{"x", {kX, kX + 6}, {}, {}}, {"Habit", {}, {kHabit, kHabit + 6}, {}}};
    return t;
}

} // namespace

TEST(ShapeModelCommands, TableAndResidualShapesEqualTheDenseFormulas) {
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "GLS" : "OLS");
        TempDir dir;
        Workspace ws([](const std::string&) {});
        WriteWholeFile(dir.file("d.lmk"), SixSpecimens());
        ws.openData(dir.file("d.lmk"));
        if (tree) {
            WriteWholeFile(dir.file("t.nwk"), kTree);
            ws.openAdditiveTree(dir.file("t.nwk"));
        }
        ws.consensus();
        if (tree) ws.fit();
        ws.analyzeShapeModel({"x + Habit", Variables(), {SumsOfSquares::TypeI, 19, 7}});
        ASSERT_TRUE(ws.Model);
        EXPECT_EQ(ws.Model->phylogenetic, tree);

        Matrix X, Y, W(6, std::vector<double>(6, 0.0));
        for (int i = 0; i < 6; ++i) {
            X.push_back({1.0, kX[i], std::string(kHabit[i]) == "climbing" ? 1.0 : 0.0});
            Y.emplace_back();
            for (int l = 1; l <= 4; ++l)
                for (int d = 1; d <= 2; ++d)
                    Y.back().push_back((*ws.otuShapes())[i].getXY3(l, d));
            for (int j = 0; j < 6; ++j)
                W[size_t(i)][size_t(j)] = tree ? kC[i][j] : double(i == j);
        }
        if (tree) {
            Matrix I(6, std::vector<double>(6, 0.0));
            for (size_t i = 0; i < 6; ++i)
                I[i][i] = 1;
            W = Solve(W, I);
        }
        const DenseFit f0 = Fit(X, 1, Y, W), f1 = Fit(X, 2, Y, W), f2 = Fit(X, 3, Y, W);
        const std::vector<AnovaRow>& table = ws.Model->analysis.test.table;
        ASSERT_EQ(table.size(), 4u);
        const double expectedSS[4] = {f0.rss - f1.rss, f1.rss - f2.rss, f2.rss, f0.rss};
        const int expectedDf[4] = {1, 1, 3, 5};
        for (size_t r = 0; r < 4; ++r) {
            EXPECT_EQ(table[r].df, expectedDf[r]) << table[r].term;
            EXPECT_NEAR(table[r].SS, expectedSS[r], 1e-12 * f0.rss) << table[r].term;
        }
        EXPECT_NEAR(table[0].F, expectedSS[0] / (f2.rss / 3), 1e-9 * table[0].F);
        EXPECT_NEAR(table[1].Rsq, expectedSS[1] / f0.rss, 1e-12);

        // Residual shapes: the full model's residuals plus the (GLS) mean shape.
        const std::vector<double>& residual = ws.Model->residualShapes;
        ASSERT_EQ(residual.size(), 48u);
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = 0; j < 8; ++j)
                EXPECT_NEAR(residual[i * 8 + j], f2.E[i][j] + f0.B[0][j], 1e-12) << i << "," << j;

        // The shapes at the ends of x: the design's mean row with x at its smallest (-1.2) and
        // largest (2.0) value; Habit, a factor, has none.
        const std::vector<TermExtremes> ends = NumericTermExtremes(*ws.Model);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].term, "x");
        EXPECT_EQ(ends[0].min, -1.2);
        EXPECT_EQ(ends[0].max, 2.0);
        const double climbing = 3.0 / 6;
        for (size_t j = 0; j < 8; ++j) {
            const double base = f2.B[0][j] + climbing * f2.B[2][j];
            EXPECT_NEAR(ends[0].atMin[j], base - 1.2 * f2.B[1][j], 1e-12);
            EXPECT_NEAR(ends[0].atMax[j], base + 2.0 * f2.B[1][j], 1e-12);
        }
    }
}
