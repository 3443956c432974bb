#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/DesignMatrix.h"
#include "comparative/ModelFormula.h"
#include "comparative/PhyloTree.h"
#include "comparative/RrppTest.h"
#include "comparative/ShapeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

namespace {

// The textbook GLS with the dense weight matrix Wd (C^-1, or I for OLS).
struct DenseModel {
    const Dense& Wd;
    const DesignMatrix& X;
    const TipData& Y;

    // B = (Xs' Wd Xs)^-1 Xs' Wd Y and the residual sum of squares tr(E' Wd E) of the columns.
    double rss(const std::vector<int>& cols, Dense* B = nullptr) const {
        const int n = X.nRows, q = int(cols.size()), m = Y.nVars();
        auto x = [&](int i, int c) { return X.values[std::size_t(i * X.nCols() + cols[c])]; };
        Dense xtwx(std::size_t(q * q), 0.0), xtwy(std::size_t(q * m), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double w = Wd[std::size_t(i * n + j)];
                for (int a = 0; a < q; ++a) {
                    for (int b = 0; b < q; ++b)
                        xtwx[std::size_t(a * q + b)] += x(i, a) * w * x(j, b);
                    for (int v = 0; v < m; ++v)
                        xtwy[std::size_t(a * m + v)] += x(i, a) * w * Y.row(j)[v];
                }
            }
        const Dense inv = Inverse(xtwx, q);
        Dense coef(std::size_t(q * m), 0.0);
        for (int a = 0; a < q; ++a)
            for (int b = 0; b < q; ++b)
                for (int v = 0; v < m; ++v)
                    coef[std::size_t(a * m + v)] +=
                        inv[std::size_t(a * q + b)] * xtwy[std::size_t(b * m + v)];
        Dense e(std::size_t(n * m));
        for (int i = 0; i < n; ++i)
            for (int v = 0; v < m; ++v) {
                double fitted = 0;
                for (int a = 0; a < q; ++a)
                    fitted += x(i, a) * coef[std::size_t(a * m + v)];
                e[std::size_t(i * m + v)] = Y.row(i)[v] - fitted;
            }
        double s = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int v = 0; v < m; ++v)
                    s += e[std::size_t(i * m + v)] * Wd[std::size_t(i * n + j)] *
                         e[std::size_t(j * m + v)];
        if (B) *B = coef;
        return s;
    }
};

std::set<std::string> VariablesOf(const std::string& label) {
    std::set<std::string> v;
    std::stringstream parts(label);
    for (std::string part; std::getline(parts, part, ':');)
        v.insert(part);
    return v;
}

// The columns of the reduced model of term t by the textbook definitions of the three types.
std::vector<int> ReducedColumns(const DesignMatrix& X, SumsOfSquares type, int t) {
    const std::set<std::string> tested = VariablesOf(X.termLabels[std::size_t(t)]);
    std::vector<int> cols{0};
    for (int s = 0; s < X.nTerms(); ++s) {
        const std::set<std::string> other = VariablesOf(X.termLabels[std::size_t(s)]);
        const bool keep =
            type == SumsOfSquares::TypeI ? s < t
            : type == SumsOfSquares::TypeII
                ? !std::includes(other.begin(), other.end(), tested.begin(), tested.end())
                : s != t;
        if (keep)
            for (int c = X.termStart[std::size_t(s)]; c < X.termStart[std::size_t(s) + 1]; ++c)
                cols.push_back(c);
    }
    return cols;
}

struct ModelCase {
    const char* formula;
    SumsOfSquares type;
};

const ModelCase kModels[] = {
    {"x", SumsOfSquares::TypeI},      {"g", SumsOfSquares::TypeI},
    {"x*g", SumsOfSquares::TypeI},    {"x*g", SumsOfSquares::TypeII},
    {"x*g", SumsOfSquares::TypeIII},  {"h + x", SumsOfSquares::TypeI},
    {"h + x", SumsOfSquares::TypeII}, {"g*h", SumsOfSquares::TypeII},
};

void ExpectDenseTable(const ShapeModel& fit, const DenseModel& dense, SumsOfSquares type) {
    const DesignMatrix& X = fit.design;
    const int n = X.nRows, k = X.nCols();
    std::vector<int> all(static_cast<std::size_t>(k));
    std::iota(all.begin(), all.end(), 0);
    Dense B;
    const double rss = dense.rss(all, &B), tss = dense.rss({0});
    const std::vector<AnovaRow> table = AnovaTable(fit);
    ASSERT_EQ(table.size(), std::size_t(X.nTerms() + 2));
    for (int t = 0; t < X.nTerms(); ++t) {
        SCOPED_TRACE(X.termLabels[std::size_t(t)]);
        std::vector<int> reduced = ReducedColumns(X, type, t), full = reduced;
        for (int c = X.termStart[std::size_t(t)]; c < X.termStart[std::size_t(t) + 1]; ++c)
            full.push_back(c);
        const int df = int(full.size() - reduced.size());
        const double ss = dense.rss(reduced) - dense.rss(full);
        const AnovaRow& row = table[std::size_t(t)];
        EXPECT_EQ(row.term, X.termLabels[std::size_t(t)]);
        EXPECT_EQ(row.df, df);
        EXPECT_NEAR(row.SS, ss, 1e-10 * tss);
        EXPECT_NEAR(row.MS, ss / df, 1e-10 * tss);
        EXPECT_NEAR(row.Rsq, ss / tss, 1e-10);
        const double F = (ss / df) / (rss / (n - k));
        EXPECT_NEAR(row.F, F, 1e-10 * F);
    }
    const AnovaRow& residuals = table[std::size_t(X.nTerms())];
    const AnovaRow& total = table.back();
    EXPECT_EQ(residuals.df, n - k);
    EXPECT_NEAR(residuals.SS, rss, 1e-10 * tss);
    EXPECT_NEAR(residuals.Rsq, rss / tss, 1e-10);
    EXPECT_EQ(total.df, n - 1);
    EXPECT_NEAR(total.SS, tss, 1e-10 * tss);
    double largest = 0;
    for (double b : B)
        largest = std::max(largest, std::fabs(b));
    ASSERT_EQ(fit.coefficients.size(), B.size());
    for (std::size_t i = 0; i < B.size(); ++i)
        EXPECT_NEAR(fit.coefficients[i], B[i], 1e-10 * largest);
}

TEST(ShapeModel, TablesEqualTheDenseFormulas) {
    const std::string trees[] = {kTestTrees[0], kTestTrees[2], RandomTreeDescription(10, 5)};
    for (const std::string& description : trees) {
        const TAdditiveTree tree = ReadNexusString(NexusWith(description));
        const PhyloTree t = PhyloTreeOf(tree);
        const int n = t.nTips;
        const TipData Y = RandomTips(n, 3, 11);
        const VariableTable variables = ExampleVariables(n, 12);
        Dense identity(std::size_t(n * n), 0.0);
        for (int i = 0; i < n; ++i)
            identity[std::size_t(i * n + i)] = 1;
        const Dense cInverse = Inverse(CovarianceFrom(AllDistances(tree), t.root), n);
        for (const ModelCase& c : kModels) {
            if (std::string(c.formula) == "g*h" && n < 8) continue; // 6 coefficients
            const DesignMatrix X = BuildDesignMatrix(ParseModelFormula(c.formula), variables);
            for (const PhyloTree* onTree : {static_cast<const PhyloTree*>(nullptr), &t}) {
                SCOPED_TRACE(description + " " + c.formula + " type " +
                             std::to_string(int(c.type) + 1) + (onTree ? " GLS" : " OLS"));
                const ShapeModel fit = FitShapeModel(X, Y.values, Y.nVars(), onTree, c.type);
                ExpectDenseTable(fit, DenseModel{onTree ? cInverse : identity, X, Y}, c.type);
            }
        }
    }
}

TEST(ShapeModel, NullDistributionDoesNotDependOnTheOrderOfTheOtus) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(RandomTreeDescription(12, 8))));
    const int n = t.nTips;
    std::vector<int> newTip(static_cast<std::size_t>(n));
    std::iota(newTip.begin(), newTip.end(), 0);
    std::mt19937 gen(4);
    std::shuffle(newTip.begin(), newTip.end(), gen);
    const PhyloTree moved = Relabelled(t, newTip);
    ASSERT_EQ(moved.root, t.root);

    const TipData Y = RandomTips(n, 3, 21);
    const VariableTable variables = ExampleVariables(n, 22);
    TipData movedY = Y;
    VariableTable movedVariables = variables;
    for (int i = 0; i < n; ++i) {
        const std::size_t to = std::size_t(newTip[std::size_t(i)]);
        std::copy(Y.row(i), Y.row(i) + Y.nVars(),
                  movedY.values.begin() + std::ptrdiff_t(to) * Y.nVars());
        movedVariables.columns[0].numbers[to] = variables.columns[0].numbers[std::size_t(i)];
        movedVariables.columns[1].texts[to] = variables.columns[1].texts[std::size_t(i)];
    }
    const ModelFormula formula = ParseModelFormula("x*g");
    for (SumsOfSquares type : {SumsOfSquares::TypeI, SumsOfSquares::TypeIII}) {
        const ShapeModel a =
            FitShapeModel(BuildDesignMatrix(formula, variables), Y.values, Y.nVars(), &t, type);
        const ShapeModel b = FitShapeModel(BuildDesignMatrix(formula, movedVariables),
                                           movedY.values, Y.nVars(), &moved, type);
        const ShapeModelTest test = TestShapeModel(a, 99, 5);
        // The engine's permutations of the first order, carried to the second: row i of the
        // first is row newTip[i] of the second.
        RrppStatistics statistics(b);
        const std::vector<double> observed = statistics(nullptr);
        std::vector<int> asLarge(observed.size(), 1), rows(static_cast<std::size_t>(n)),
            movedRows(rows);
        std::iota(rows.begin(), rows.end(), 0);
        std::mt19937_64 shuffles(5);
        RrppStatistics first(a);
        for (int p = 0; p < 99; ++p) {
            ShuffleRows(rows, shuffles);
            for (int i = 0; i < n; ++i)
                movedRows[std::size_t(newTip[std::size_t(i)])] =
                    newTip[std::size_t(rows[std::size_t(i)])];
            const std::vector<double> F = statistics(movedRows.data());
            const std::vector<double> expected = first(rows.data());
            for (std::size_t term = 0; term < F.size(); ++term) {
                EXPECT_NEAR(F[term], expected[term], 1e-9 * expected[term]);
                if (F[term] >= observed[term] * (1 - 1e-10)) ++asLarge[term];
            }
        }
        for (std::size_t term = 0; term < observed.size(); ++term) {
            EXPECT_NEAR(observed[term], test.table[term].F, 1e-9 * observed[term]);
            EXPECT_EQ(test.table[term].P, asLarge[term] / 100.0);
        }
    }
}

// shape ~ x with x evolving on the tree apart from the shapes: a test at 0.05 rejects about
// 5% of the data sets (OLS on such data rejects far more often). With the shapes pulled along
// x, it rejects most.
double RejectionRate(const PhyloTree& t, int dataSets, double effect) {
    int rejected = 0;
    const ModelFormula formula = ParseModelFormula("x");
    for (int d = 0; d < dataSets; ++d) {
        TipData Y = BrownianTips(t, 2, unsigned(1000 + d));
        const TipData x = BrownianTips(t, 1, unsigned(5000 + d));
        VariableTable variables{t.nTips, {{"x", {}, {}, {}}}};
        for (int i = 0; i < t.nTips; ++i) {
            variables.columns[0].numbers.push_back(x.row(i)[0]);
            Y.values[std::size_t(i * Y.nVars())] += effect * x.row(i)[0];
        }
        const ShapeModel fit = FitShapeModel(BuildDesignMatrix(formula, variables), Y.values,
                                             Y.nVars(), &t, SumsOfSquares::TypeI, 1e-8);
        if (TestShapeModel(fit, 199, std::uint64_t(d)).table[0].P <= 0.05) ++rejected;
    }
    return double(rejected) / dataSets;
}

TEST(ShapeModel, RejectsAtTheNominalRateUnderTheNull) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(RandomTreeDescription(16, 3))));
    const double rate = RejectionRate(t, 300, 0.0);
    EXPECT_GE(rate, 0.02);
    EXPECT_LE(rate, 0.08);
    EXPECT_GE(RejectionRate(t, 40, 1.0), 0.5);
}

} // namespace
