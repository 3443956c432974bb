#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/BlockRates.h"
#include "comparative/GroupRates.h"
#include "comparative/PhyloTree.h"
#include "core/ElmkException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kPermutations = 99;
constexpr std::uint64_t kSeed = 2024;

// Labels whose sorted order is not that of their first tips; the last tree's 5 tips leave "b"
// with a single tip.
std::vector<std::string> Labels(int n) {
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back(std::string(1, "cab"[i % 3]));
    return labels;
}

// sigma²_g by group ("a", "b", "c") from the d_i², tip i taking d2[rows[i]].
std::vector<double> DenseGroupRates(const std::vector<double>& d2, const std::vector<int>& rows,
                                    const std::vector<std::string>& labels, int m) {
    std::vector<double> sum(3, 0.0), count(3, 0.0);
    for (std::size_t i = 0; i < d2.size(); ++i) {
        sum[std::size_t(labels[i][0] - 'a')] += d2[std::size_t(rows[i])];
        ++count[std::size_t(labels[i][0] - 'a')];
    }
    for (std::size_t g = 0; g < 3; ++g)
        sum[g] /= count[g] * m;
    return sum;
}

double MaxOverMin(const std::vector<double>& x) {
    return *std::max_element(x.begin(), x.end()) / *std::min_element(x.begin(), x.end());
}

// The ratios of the permutations the test draws: the same generator and shuffle, dense rates.
std::vector<double> PermutedRatios(const std::vector<double>& d2,
                                   const std::vector<std::string>& labels, int m) {
    std::vector<int> rows(d2.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::mt19937_64 gen(kSeed);
    std::vector<double> ratios;
    for (int i = 0; i < kPermutations; ++i) {
        ShuffleRows(rows, gen);
        ratios.push_back(MaxOverMin(DenseGroupRates(d2, rows, labels, m)));
    }
    return ratios;
}

double DenseP(double observed, const std::vector<double>& permuted) {
    const auto atLeast = std::count_if(permuted.begin(), permuted.end(),
                                       [&](double x) { return x >= observed * (1 - 1e-9); });
    return double(atLeast + 1) / double(permuted.size() + 1);
}

TEST(GroupRates, EqualTheDenseFormulasAndTheirPermutations) {
    for (const char* description : kTestTrees) {
        SCOPED_TRACE(description);
        const TAdditiveTree tree = ReadNexusString(NexusWith(description));
        const PhyloTree t = PhyloTreeOf(tree);
        const int n = t.nTips;
        const TipData X = RandomTips(n, 3, 11);
        const int m = X.nVars();
        const Dense w = DenseWhitened(tree, X);
        std::vector<double> d2(std::size_t(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int v = 0; v < m; ++v)
                d2[std::size_t(i)] += w[std::size_t(i * m + v)] * w[std::size_t(i * m + v)];
        const std::vector<std::string> labels = Labels(n);
        std::vector<int> identity(static_cast<std::size_t>(n));
        std::iota(identity.begin(), identity.end(), 0);
        const std::vector<double> rates = DenseGroupRates(d2, identity, labels, m);

        const GroupRatesTest r = TestGroupRates(t, X, labels, kPermutations, kSeed);
        ASSERT_EQ(r.groups, (std::vector<std::string>{"a", "b", "c"}));
        for (std::size_t g = 0; g < 3; ++g)
            EXPECT_NEAR(r.rates[g], rates[g], 1e-10 * rates[g]);
        const double all = std::accumulate(d2.begin(), d2.end(), 0.0) / (n * m);
        EXPECT_NEAR(r.rateAll, all, 1e-10 * all);
        EXPECT_NEAR(r.ratio, MaxOverMin(rates), 1e-10 * r.ratio);
        ASSERT_EQ(r.pairs.size(), 3u);
        EXPECT_EQ(r.pairs[1].first, 0);
        EXPECT_EQ(r.pairs[1].second, 2);
        EXPECT_NEAR(r.pairs[1].ratio, MaxOverMin({rates[0], rates[2]}), 1e-10 * r.ratio);

        const std::vector<double> permuted = PermutedRatios(d2, labels, m);
        EXPECT_EQ(r.permutations, kPermutations);
        EXPECT_DOUBLE_EQ(r.P, DenseP(r.ratio, permuted));
        const std::optional<double> z = EffectSize(MaxOverMin(rates), permuted);
        ASSERT_EQ(r.Z.has_value(), z.has_value());
        if (z) {
            EXPECT_NEAR(*r.Z, *z, 1e-8);
        }
    }
}

TEST(GroupRates, DoNotDependOnTheNumberingOfTipsAndNodes) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(kTestTrees[2])));
    const TipData X = BrownianTips(t, 3, 4);
    const std::vector<int> tipTo{5, 2, 7, 0, 3, 6, 1, 4};
    const std::vector<std::string> labels = Labels(8);
    std::vector<std::string> moved(8);
    for (std::size_t i = 0; i < 8; ++i)
        moved[std::size_t(tipTo[i])] = labels[i];
    const GroupRatesTest a = TestGroupRates(t, X, labels, 0, 1);
    const GroupRatesTest b = TestGroupRates(Relabelled(t, tipTo), RowsMoved(X, tipTo), moved, 0, 1);
    for (std::size_t g = 0; g < 3; ++g)
        EXPECT_NEAR(a.rates[g], b.rates[g], 1e-10 * a.rates[g]);
    EXPECT_NEAR(a.ratio, b.ratio, 1e-10 * a.ratio);
}

TEST(GroupRates, CancelStopsThePermutations) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(kTestTrees[2])));
    const GroupRatesTest r = TestGroupRates(t, RandomTips(8, 3, 2), Labels(8), 999, 1,
                                            [](int done) { return done < 20; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.permutations, 20);
}

TEST(GroupRates, RefuseTipsWithoutAGroupAndASingleGroup) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(kTestTrees[1])));
    const TipData X = RandomTips(5, 3, 2);
    const struct {
        std::vector<std::string> labels;
        const char* message;
    } cases[] = {
        {{"a", "a", "a", "a", "a"}, "Comparing rates needs at least two groups"},
        {{"a", "b", "", "a", "b"}, "OTU 3 belongs to no group"},
        {{"a", "b", "a", "b"}, "There are 5 OTUs but 4 group labels"},
    };
    for (const auto& c : cases)
        EXPECT_THROW_MSG(TestGroupRates(t, X, c.labels, 9, 1), ElmkException, c.message);
}

// Block b's rate from the dense C^-1: the diagonal of Xc' C^-1 Xc over its coordinates.
std::vector<double> DenseBlockRates(const Dense& cross, const LandmarkBlocks& blocks, int n,
                                    int p) {
    std::vector<double> rates;
    for (const std::vector<int>& block : blocks) {
        double s = 0;
        for (int l : block)
            for (int d = 0; d < 2; ++d)
                s += cross[std::size_t(((l - 1) * 2 + d) * (p + 1))];
        rates.push_back(s / (n * 2.0 * double(block.size())));
    }
    return rates;
}

TEST(BlockRates, EqualTheDenseFormulasAndTheirPermutations) {
    const TAdditiveTree tree = ReadNexusString(NexusWith(kTestTrees[2]));
    const PhyloTree t = PhyloTreeOf(tree);
    TipData X = RandomTips(8, 6, 5);
    for (std::size_t i = 0; i < X.values.size(); i += 12) // landmark 2 varies more
        X.values[i + 2] *= 3;
    const LandmarkBlocks blocks{{2, 5}, {1, 3, 6}, {4}};
    const Dense C = CovarianceFrom(AllDistances(tree), t.root);
    const Dense W = Inverse(C, 8);
    const Dense cross = CrossProducts(W, X, GlsMean(W, X));
    const std::vector<double> rates = DenseBlockRates(cross, blocks, 8, 12);

    const BlockRatesTest r = TestBlockRates(t, X, blocks, kPermutations, kSeed);
    ASSERT_EQ(r.rates.size(), 3u);
    for (std::size_t b = 0; b < 3; ++b)
        EXPECT_NEAR(r.rates[b], rates[b], 1e-10 * rates[b]);
    EXPECT_NEAR(r.ratio, MaxOverMin(rates), 1e-10 * r.ratio);

    // The landmarks dealt out again: the pooled list shuffled, then cut by the blocks' sizes.
    std::vector<int> pool{2, 5, 1, 3, 6, 4};
    std::mt19937_64 gen(kSeed);
    std::vector<double> permuted;
    for (int i = 0; i < kPermutations; ++i) {
        ShuffleRows(pool, gen);
        const LandmarkBlocks dealt{{pool[0], pool[1]}, {pool[2], pool[3], pool[4]}, {pool[5]}};
        permuted.push_back(MaxOverMin(DenseBlockRates(cross, dealt, 8, 12)));
    }
    EXPECT_DOUBLE_EQ(r.P, DenseP(r.ratio, permuted));
    ASSERT_TRUE(r.Z.has_value());
    EXPECT_NEAR(*r.Z, *EffectSize(MaxOverMin(rates), permuted), 1e-8);
}

TEST(BlockRates, RefuseBlocksThatAreNotSetsOfLandmarks) {
    const PhyloTree t = PhyloTreeOf(ReadNexusString(NexusWith(kTestTrees[1])));
    const TipData X = RandomTips(5, 4, 2);
    const struct {
        LandmarkBlocks blocks;
        const char* message;
    } cases[] = {
        {{{1, 2, 3}}, "At least two blocks of landmarks are needed"},
        {{{1, 2}, {}}, "Block 2 has no landmarks"},
        {{{1, 2}, {0, 3}}, "There is no landmark 0 (there are 4)"},
        {{{1, 5}, {3}}, "There is no landmark 5 (there are 4)"},
        {{{1, 2}, {2, 3}}, "Landmark 2 is named twice in the blocks"},
    };
    for (const auto& c : cases)
        EXPECT_THROW_MSG(TestBlockRates(t, X, c.blocks, 9, 1), ElmkException, c.message);
}

} // namespace
