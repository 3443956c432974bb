#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/PhyloTree.h"
#include "comparative/TwoBlockPls.h"
#include "core/ElmkException.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/EigenSym.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

constexpr int kPermutations = 49;
constexpr std::uint64_t kSeed = 77;

// Columns of the n x p matrix Z for the landmarks of a block (2-D), rows taken from rows[i].
Dense BlockOf(const Dense& Z, int p, const std::vector<int>& block, const std::vector<int>& rows) {
    Dense out;
    for (int row : rows)
        for (int l : block)
            for (int d = 0; d < 2; ++d)
                out.push_back(Z[std::size_t(row * p + (l - 1) * 2 + d)]);
    return out;
}

double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = double(x.size());
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

struct DensePls {
    double r = 0;
    double share = 0;
    std::vector<double> t1, t2;
};

// S = Z1' Z2; v the leading eigenvector of S'S, u = S v / |S v|; the scores Z1 u and Z2 v.
DensePls Pls(const Dense& Z1, int w1, const Dense& Z2, int w2) {
    const int n = int(Z1.size()) / w1;
    Dense S(std::size_t(w1 * w2), 0.0);
    for (int i = 0; i < n; ++i)
        for (int a = 0; a < w1; ++a)
            for (int b = 0; b < w2; ++b)
                S[std::size_t(a * w2 + b)] +=
                    Z1[std::size_t(i * w1 + a)] * Z2[std::size_t(i * w2 + b)];
    Tmatrix StS("StS", Tkind::Rectangular, w2, w2), E("E", Tkind::Rectangular, w2, w2);
    double total = 0;
    for (int b = 0; b < w2; ++b)
        for (int c = 0; c < w2; ++c) {
            double s = 0;
            for (int a = 0; a < w1; ++a)
                s += S[std::size_t(a * w2 + b)] * S[std::size_t(a * w2 + c)];
            StS.Putij(b + 1, c + 1, s);
            if (b == c) total += s;
        }
    TVect d(w2);
    EigenSym(w2, StS, E, d);
    std::vector<double> u(std::size_t(w1), 0.0);
    for (int a = 0; a < w1; ++a)
        for (int b = 0; b < w2; ++b)
            u[std::size_t(a)] +=
                S[std::size_t(a * w2 + b)] * E.Getij(b + 1, 1) / std::sqrt(d.geti(1));
    DensePls out{0, d.geti(1) / total, std::vector<double>(std::size_t(n), 0.0),
                 std::vector<double>(std::size_t(n), 0.0)};
    for (int i = 0; i < n; ++i) {
        for (int a = 0; a < w1; ++a)
            out.t1[std::size_t(i)] += Z1[std::size_t(i * w1 + a)] * u[std::size_t(a)];
        for (int b = 0; b < w2; ++b)
            out.t2[std::size_t(i)] += Z2[std::size_t(i * w2 + b)] * E.Getij(b + 1, 1);
    }
    out.r = Correlation(out.t1, out.t2);
    return out;
}

Dense Centred(const TipData& X) {
    const int n = X.nTips, p = X.nVars();
    Dense Z(X.values);
    for (int v = 0; v < p; ++v) {
        double mean = 0;
        for (int i = 0; i < n; ++i)
            mean += X.row(i)[v] / n;
        for (int i = 0; i < n; ++i)
            Z[std::size_t(i * p + v)] -= mean;
    }
    return Z;
}

// Scores equal up to a common sign.
void ExpectSameScores(const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    const double sign = a[0] * b[0] < 0 ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], sign * b[i], 1e-9 * (1 + std::fabs(b[i])));
}

double DenseP(double observed, const std::vector<double>& permuted) {
    const auto atLeast = std::count_if(permuted.begin(), permuted.end(), [&](double x) {
        return x >= observed - 1e-9 * std::fabs(observed);
    });
    return double(atLeast + 1) / double(permuted.size() + 1);
}

// Every pair's r and the mean r under the permutations the test draws: the rows of the blocks
// after the first shuffled, block after block, from the same generator.
std::vector<std::vector<double>> PermutedR(const Dense& Z, int p, const LandmarkBlocks& blocks) {
    const int n = int(Z.size()) / p;
    std::vector<std::vector<int>> rows(blocks.size(), std::vector<int>(std::size_t(n)));
    for (auto& r : rows)
        std::iota(r.begin(), r.end(), 0);
    std::mt19937_64 gen(kSeed);
    std::vector<std::vector<double>> out(1);
    for (int k = 0; k < kPermutations; ++k) {
        for (std::size_t b = 1; b < blocks.size(); ++b)
            ShuffleRows(rows[b], gen);
        double sum = 0;
        std::size_t s = 1;
        for (std::size_t a = 0; a < blocks.size(); ++a)
            for (std::size_t b = a + 1; b < blocks.size(); ++b, ++s) {
                const double r = Pls(BlockOf(Z, p, blocks[a], rows[a]), int(blocks[a].size()) * 2,
                                     BlockOf(Z, p, blocks[b], rows[b]), int(blocks[b].size()) * 2)
                                     .r;
                out.resize(std::max(out.size(), s + 1));
                out[s].push_back(r);
                sum += r;
            }
        out[0].push_back(sum / double(s - 1));
    }
    return out;
}

TEST(TwoBlockPls, EqualsTheDenseComputationWithAndWithoutTheTree) {
    const TAdditiveTree tree = ReadNexusString(NexusWith(kTestTrees[2]));
    const PhyloTree t = PhyloTreeOf(tree);
    TipData X = RandomTips(8, 6, 9);
    for (int i = 0; i < 8; ++i) // landmark 5 follows landmark 1: the blocks covary
        X.values[std::size_t(i * 12 + 8)] += 2 * X.values[std::size_t(i * 12)];
    const LandmarkBlocks cases[] = {{{1, 2}, {5, 3, 4}}, {{1, 2}, {5, 3}, {6, 4}}};
    for (const PhyloTree* onTree : {static_cast<const PhyloTree*>(nullptr), &t})
        for (const LandmarkBlocks& blocks : cases) {
            SCOPED_TRACE(testing::Message()
                         << (onTree ? "tree, " : "no tree, ") << blocks.size() << " blocks");
            const Dense Z = onTree ? DenseWhitened(tree, X) : Centred(X);
            const PlsTest r = TestTwoBlockPls(X, blocks, onTree, kPermutations, kSeed);
            std::vector<int> rows(8);
            std::iota(rows.begin(), rows.end(), 0);
            const std::vector<std::vector<double>> permuted = PermutedR(Z, 12, blocks);
            ASSERT_EQ(r.pairs.size(), permuted.size() - 1);
            double sum = 0;
            for (std::size_t s = 0; s < r.pairs.size(); ++s) {
                const PlsPair& pair = r.pairs[s];
                const auto& a = blocks[std::size_t(pair.first)];
                const auto& b = blocks[std::size_t(pair.second)];
                const DensePls dense = Pls(BlockOf(Z, 12, a, rows), int(a.size()) * 2,
                                           BlockOf(Z, 12, b, rows), int(b.size()) * 2);
                EXPECT_NEAR(pair.r, dense.r, 1e-9);
                EXPECT_NEAR(pair.covarianceShare, dense.share, 1e-9);
                ExpectSameScores(pair.firstScores, dense.t1);
                ExpectSameScores(pair.secondScores, dense.t2);
                EXPECT_DOUBLE_EQ(pair.P, DenseP(pair.r, permuted[s + 1]));
                sum += dense.r;
            }
            EXPECT_NEAR(r.meanR, sum / double(r.pairs.size()), 1e-9);
            EXPECT_DOUBLE_EQ(r.P, DenseP(r.meanR, permuted[0]));
            const std::optional<double> z = EffectSize(r.meanR, permuted[0]);
            ASSERT_TRUE(r.Z && z);
            EXPECT_NEAR(*r.Z, *z, 1e-7);
        }
}

TEST(TwoBlockPls, DoesNotDependOnTheNumberingOfTipsAndNodes) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(kTestTrees[2])));
    const TipData X = BrownianTips(t, 5, 8);
    const std::vector<int> tipTo{5, 2, 7, 0, 3, 6, 1, 4};
    const LandmarkBlocks blocks{{1, 2, 3}, {4, 5}};
    const PlsTest a = TestTwoBlockPls(X, blocks, &t, 0, 1);
    const PhyloTree moved = Relabelled(t, tipTo);
    const PlsTest b = TestTwoBlockPls(RowsMoved(X, tipTo), blocks, &moved, 0, 1);
    EXPECT_NEAR(a.pairs[0].r, b.pairs[0].r, 1e-10);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(a.pairs[0].firstScores[i], b.pairs[0].firstScores[std::size_t(tipTo[i])],
                    1e-10);
}

TEST(TwoBlockPls, RefusesWhatItCannotCompute) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(kTestTrees[1])));
    TipData X = RandomTips(5, 4, 2);
    TipData flat = X; // landmark 4 is the same in every configuration
    for (int i = 0; i < 5; ++i)
        flat.values[std::size_t(i * 8 + 6)] = flat.values[std::size_t(i * 8 + 7)] = 0.5;
    TipData six = RandomTips(6, 4, 2);
    EXPECT_THROW_MSG(TestTwoBlockPls(X, {{1, 2}}, &t, 9, 1), ElmkException,
                     "At least two blocks of landmarks are needed");
    EXPECT_THROW_MSG(TestTwoBlockPls(X, {{1, 2}, {2, 3}}, nullptr, 9, 1), ElmkException,
                     "Landmark 2 is named twice in the blocks");
    EXPECT_THROW_MSG(TestTwoBlockPls(six, {{1, 2}, {3}}, &t, 9, 1), ElmkException,
                     "The tree has 5 tips but there are 6 OTUs");
    EXPECT_THROW_MSG(TestTwoBlockPls(flat, {{1, 2}, {4}}, &t, 9, 1), ElmkException,
                     "The shapes of block 2 do not vary");
}

} // namespace
