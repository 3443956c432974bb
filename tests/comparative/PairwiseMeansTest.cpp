#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/PairwiseMeans.h"
#include "comparative/PhyloTree.h"
#include "core/ElmkException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

namespace {

// The design of x*g + h written out: (Intercept), x, gb, hq, hr, x:gb.
constexpr int kCols = 6;
std::vector<double> DesignRow(double x, const std::string& g, const std::string& h) {
    const double b = g == "b";
    return {1, x, b, double(h == "q"), double(h == "r"), x * b};
}

// The least-squares mean rows by the textbook: x at its mean, the other factor averaged.
Dense MeanRows(const std::string& factor, double xMean) {
    const std::vector<std::string> g{"a", "b"}, h{"p", "q", "r"};
    const std::vector<std::string>& levels = factor == "g" ? g : h;
    const std::vector<std::string>& others = factor == "g" ? h : g;
    Dense L;
    for (const std::string& level : levels) {
        std::vector<double> row(kCols, 0.0);
        for (const std::string& other : others) {
            const std::vector<double> r =
                factor == "g" ? DesignRow(xMean, level, other) : DesignRow(xMean, other, level);
            for (int c = 0; c < kCols; ++c)
                row[std::size_t(c)] += r[std::size_t(c)] / double(others.size());
        }
        L.insert(L.end(), row.begin(), row.end());
    }
    return L;
}

Dense Product(const Dense& A, const Dense& B, int rows, int inner, int cols) {
    Dense out(std::size_t(rows * cols), 0.0);
    for (int i = 0; i < rows; ++i)
        for (int l = 0; l < inner; ++l)
            for (int j = 0; j < cols; ++j)
                out[std::size_t(i * cols + j)] +=
                    A[std::size_t(i * inner + l)] * B[std::size_t(l * cols + j)];
    return out;
}

Dense Transposed(const Dense& A, int rows, int cols) {
    Dense out(A.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            out[std::size_t(j * rows + i)] = A[std::size_t(i * cols + j)];
    return out;
}

// (X' V X)^-1 X' V Y: GLS with the weights V (C^-1), or OLS with V = I.
Dense Coefficients(const Dense& V, const Dense& X, int q, const Dense& Y, int n, int m) {
    const Dense XtV = Product(Transposed(X, n, q), V, q, n, n);
    return Product(Inverse(Product(XtV, X, q, n, q), q), Product(XtV, Y, q, n, m), q, q, m);
}

Dense Columns(const Dense& X, int n, const std::vector<int>& cols) {
    Dense out;
    for (int i = 0; i < n; ++i)
        for (int c : cols)
            out.push_back(X[std::size_t(i * kCols + c)]);
    return out;
}

std::vector<double> PairDistances(const Dense& means, int levels, int m) {
    std::vector<double> d;
    for (int a = 0; a < levels; ++a)
        for (int b = a + 1; b < levels; ++b) {
            double s = 0;
            for (int v = 0; v < m; ++v)
                s += std::pow(means[std::size_t(a * m + v)] - means[std::size_t(b * m + v)], 2);
            d.push_back(std::sqrt(s));
        }
    return d;
}

TEST(PairwiseMeans, EqualTheDenseGlsAndItsPermutations) {
    const TAdditiveTree tree = ReadNexusString(NexusWith(RandomTreeDescription(12, 5)));
    const PhyloTree t = PhyloTreeOf(tree);
    const int n = t.nTips, permutations = 9;
    const TipData Y = RandomTips(n, 3, 31);
    const int m = Y.nVars();
    const VariableTable table = ExampleVariables(n, 32);
    const ModelFormula formula = ParseModelFormula("x*g + h");
    const DesignMatrix design = BuildDesignMatrix(formula, table);
    ASSERT_EQ(design.columnNames,
              (std::vector<std::string>{"(Intercept)", "x", "gb", "hq", "hr", "x:gb"}));
    Dense X;
    for (int i = 0; i < n; ++i) {
        const std::vector<double> r = DesignRow(table.columns[0].numbers[std::size_t(i)],
                                                table.columns[1].texts[std::size_t(i)],
                                                table.columns[2].texts[std::size_t(i)]);
        X.insert(X.end(), r.begin(), r.end());
    }
    const double xMean =
        std::accumulate(table.columns[0].numbers.begin(), table.columns[0].numbers.end(), 0.0) / n;
    Dense identity(std::size_t(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        identity[std::size_t(i * n + i)] = 1;
    const Dense C = CovarianceFrom(AllDistances(tree), t.root);
    struct Case {
        std::string factor;
        std::vector<int> reduced; // the columns of the terms without the factor
    };
    for (const Case& c : {Case{"g", {0, 1, 3, 4}}, Case{"h", {0, 1, 2, 5}}}) {
        for (const PhyloTree* onTree : {static_cast<const PhyloTree*>(nullptr), &t}) {
            SCOPED_TRACE(c.factor + (onTree ? " GLS" : " OLS"));
            const ShapeModel model =
                FitShapeModel(design, Y.values, m, onTree, SumsOfSquares::TypeI);
            const PairwiseTest test =
                TestPairwise(model, formula, table, c.factor, permutations, 7);
            const Dense L = MeanRows(c.factor, xMean);
            const int levels = int(L.size()) / kCols;
            const Dense means = Product(
                L, Coefficients(onTree ? Inverse(C, n) : identity, X, kCols, Y.values, n, m),
                levels, kCols, m);
            ASSERT_EQ(test.means.size(), means.size());
            for (std::size_t i = 0; i < means.size(); ++i)
                EXPECT_NEAR(test.means[i], means[i], 1e-9);
            // The permutations replayed in the transformed space.
            const Dense W = onTree ? DenseInverseRoot(C, n) : identity;
            const Dense wy = Product(W, Y.values, n, n, m), wx = Product(W, X, n, n, kCols);
            const int q = int(c.reduced.size());
            const Dense wxr = Columns(wx, n, c.reduced);
            const Dense fitted = Product(wxr, Coefficients(identity, wxr, q, wy, n, m), n, q, m);
            const std::vector<double> observed = PairDistances(means, levels, m);
            std::vector<std::vector<double>> permuted(observed.size());
            std::vector<int> asLarge(observed.size(), 1), rows(static_cast<std::size_t>(n));
            std::iota(rows.begin(), rows.end(), 0);
            std::mt19937_64 gen(7);
            for (int p = 0; p < permutations; ++p) {
                ShuffleRows(rows, gen);
                Dense pseudo = fitted;
                for (int i = 0; i < n; ++i)
                    for (int v = 0; v < m; ++v)
                        pseudo[std::size_t(i * m + v)] +=
                            wy[std::size_t(rows[std::size_t(i)] * m + v)] -
                            fitted[std::size_t(rows[std::size_t(i)] * m + v)];
                const Dense B = Coefficients(identity, wx, kCols, pseudo, n, m);
                const std::vector<double> d =
                    PairDistances(Product(L, B, levels, kCols, m), levels, m);
                for (std::size_t j = 0; j < d.size(); ++j) {
                    if (d[j] >= observed[j] * (1 - 1e-10)) ++asLarge[j];
                    permuted[j].push_back(d[j]);
                }
            }
            ASSERT_EQ(test.pairs.size(), observed.size());
            EXPECT_EQ(test.pairs.front().group1, c.factor == "g" ? "a" : "p");
            EXPECT_EQ(test.pairs.back().group2, c.factor == "g" ? "b" : "r");
            for (std::size_t j = 0; j < observed.size(); ++j) {
                EXPECT_NEAR(test.pairs[j].d, observed[j], 1e-9);
                EXPECT_EQ(test.pairs[j].P, asLarge[j] / double(permutations + 1));
                ASSERT_TRUE(test.pairs[j].Z.has_value());
                EXPECT_NEAR(*test.pairs[j].Z, *EffectSize(observed[j], permuted[j]), 1e-7);
            }
        }
    }
}

TEST(PairwiseMeans, RefusesWhatIsNotAFactorOfTheModel) {
    const VariableTable table = ExampleVariables(10, 3);
    const TipData Y = RandomTips(10, 3, 4);
    const ModelFormula formula = ParseModelFormula("x*g");
    const ShapeModel model = FitShapeModel(BuildDesignMatrix(formula, table), Y.values, Y.nVars(),
                                           nullptr, SumsOfSquares::TypeI);
    const std::pair<const char*, const char*> cases[] = {
        {"h", "The model has no term h"},
        {"x", "x is not a factor: the least-squares means are of the levels of a factor"},
        {"x:g", "x:g is not a factor: the least-squares means are of the levels of a factor"}};
    for (const auto& [factor, message] : cases) {
        try {
            TestPairwise(model, formula, table, factor, 9, 1);
            ADD_FAILURE() << factor;
        } catch (const ElmkException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
