#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/AncestralVariance.h"
#include "comparative/BranchChanges.h"
#include "comparative/PhyloTree.h"
#include "tree/AdditiveFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

AncestralStates Estimate(const PhyloTree& t, const TipData& X) {
    return EstimateAncestors(t, MakePruningPlan(t), X);
}

// Re-rooted at HTU h, the tree's GLS root estimate is the ML estimate at h and 1 / sum(C_h^-1)
// its variance factor. A tip at distance 0 from h makes C_h singular: h is then that tip.
TEST(AncestralVariance, EqualsTheRootEstimateOfTheTreeReRootedAtEachHtu) {
    for (const char* description : kTestTrees) {
        SCOPED_TRACE(description);
        const TAdditiveTree tree = ReadNexusString(NexusWith(description));
        const PhyloTree t = PhyloTreeOf(tree);
        const TipData X = RandomTips(t.nTips, 3, 21);
        const AncestralStates s = Estimate(t, X);
        const NodeDistances nd = AllDistances(tree);
        for (int h = 1; h <= t.nHTUs(); ++h) {
            SCOPED_TRACE(h);
            const int node = t.htuNode(h);
            int atZero = -1;
            for (int i = 0; i < t.nTips; ++i)
                if (nd.at(node, i) == 0) atZero = i;
            std::vector<double> expected;
            double v = 0;
            if (atZero >= 0) {
                expected.assign(X.row(atZero), X.row(atZero) + X.nVars());
            } else {
                double sumW = 0;
                expected = GlsMean(Inverse(CovarianceFrom(nd, node), t.nTips), X, &sumW);
                v = 1 / sumW;
            }
            EXPECT_NEAR(s.variance[std::size_t(h - 1)], v, 1e-12);
            for (int j = 0; j < X.nVars(); ++j)
                EXPECT_NEAR(s.estimate(h)[j], expected[std::size_t(j)], 1e-10) << j;
        }
    }
}

TEST(AncestralVariance, EstimatesAreThoseOfTheAdditiveFit) {
    const TAdditiveTree tree = ReadNexusString(NexusWith(RandomTreeDescription(25, 3)));
    const TipData X = RandomTips(25, 2, 5);
    Tmatrix w("Weight matrix", Tkind::Rectangular, 25, 4);
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 4; ++j)
            w.at(i + 1, j + 1) = X.row(i)[j];
    const TAdditiveFit fit = FitAdditiveTree(tree, w, false, nullptr, {});
    const AncestralStates s = Estimate(PhyloTreeOf(tree), X);
    ASSERT_EQ(fit.nHTUs, 24);
    for (int h = 1; h <= 24; ++h)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(s.estimate(h)[j], fit.HTUWeightMatrix->at(h, j + 1), 1e-10);
}

TEST(BranchChanges, DistanceBetweenTheEndsAndItsRatePerUnitLength) {
    // Tips 1 and 2 below HTU 2, which hangs 0 below the root; tip 3 at 2.0 from the root.
    const TAdditiveTree tree = ReadNexusString(NexusWith("((1:1.0,2:1.0):0.0,3:2.0);"));
    const PhyloTree t = PhyloTreeOf(tree);
    TipData X{3, 1, 2, {0, 0, 6, 8, 3, 4}};
    const AncestralStates s = Estimate(t, X);
    // HTU 2 and the root: the mean of tips 1 and 2, (3, 4), and the mean of (3, 4) at 0.5
    // and tip 3 at 2.0, (3, 4) again.
    const std::vector<BranchChange> b = BranchChanges(t, X, s);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].parent, t.htuNode(2));
    EXPECT_EQ(b[0].child, 0);
    EXPECT_DOUBLE_EQ(b[0].change, 5.0);
    EXPECT_DOUBLE_EQ(*b[0].rate, 5.0);
    EXPECT_DOUBLE_EQ(b[1].change, 5.0);
    EXPECT_DOUBLE_EQ(b[2].change, 0.0);
    EXPECT_DOUBLE_EQ(*b[2].rate, 0.0);
    EXPECT_EQ(b[3].child, t.htuNode(2));
    EXPECT_EQ(b[3].length, 0.0);
    EXPECT_FALSE(b[3].rate.has_value());
}

} // namespace
