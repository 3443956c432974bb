#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/PhyloTree.h"
#include "comparative/PhylogeneticPca.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Dense3 {
    Dense R;
    std::vector<double> mean;
};

// R = Xc' C^-1 Xc / (n - 1) with C built from the tree and inverted.
Dense3 DenseRate(const TAdditiveTree& tree, const TipData& X) {
    const PhyloTree t = PhyloTreeOf(tree);
    const Dense W = Inverse(CovarianceFrom(AllDistances(tree), t.root), X.nTips);
    Dense3 d{{}, GlsMean(W, X)};
    d.R = CrossProducts(W, X, d.mean);
    for (double& x : d.R)
        x /= X.nTips - 1;
    return d;
}

// Each component is an eigenvector of the dense R with its eigenvalue, the components are
// orthonormal, the scores are the centred tips on them, and the largest loading is positive.
void ExpectPcaOfDenseRate(const ShapePca& pca, const Dense3& d, const TipData& X) {
    const int p = X.nVars(), m = pca.nComponents;
    for (int v = 0; v < p; ++v)
        EXPECT_NEAR(pca.mean[std::size_t(v)], d.mean[std::size_t(v)], 1e-10);
    for (int j = 0; j < m; ++j) {
        if (j > 0) {
            EXPECT_GE(pca.eigenvalues[std::size_t(j - 1)], pca.eigenvalues[std::size_t(j)]);
        }
        double largest = 0;
        for (int a = 0; a < p; ++a) {
            double rv = 0;
            for (int b = 0; b < p; ++b)
                rv += d.R[std::size_t(a) * p + b] * pca.loading(b, j);
            EXPECT_NEAR(rv, pca.eigenvalues[std::size_t(j)] * pca.loading(a, j), 1e-9);
            if (std::fabs(pca.loading(a, j)) > std::fabs(largest)) largest = pca.loading(a, j);
        }
        EXPECT_GT(largest, 0);
        for (int k = 0; k < m; ++k) {
            double dot = 0;
            for (int a = 0; a < p; ++a)
                dot += pca.loading(a, j) * pca.loading(a, k);
            EXPECT_NEAR(dot, j == k ? 1.0 : 0.0, 1e-10);
        }
        for (int r = 0; r < X.nTips; ++r) {
            double s = 0;
            for (int a = 0; a < p; ++a)
                s += (X.row(r)[a] - d.mean[std::size_t(a)]) * pca.loading(a, j);
            EXPECT_NEAR(pca.score(r, j), s, 1e-10);
        }
    }
}

TEST(PhylogeneticPca, ComponentsAreThoseOfTheDenseRateMatrix) {
    for (const char* description : kTestTrees) {
        SCOPED_TRACE(description);
        const TAdditiveTree tree = ReadNexusString(NexusWith(description));
        const TipData X = RandomTips(tree.nTreeOTUs, 4, 3); // 8 variables, rank n - 1
        const ShapePca pca = PhylogeneticPca(PhyloTreeOf(tree), X);
        EXPECT_EQ(pca.nVars, 8);
        EXPECT_EQ(pca.nComponents, std::min(tree.nTreeOTUs - 1, 4)); // 2p - 4 = 4
        EXPECT_EQ(pca.nScores, tree.nTreeOTUs);
        ExpectPcaOfDenseRate(pca, DenseRate(tree, X), X);
    }
}

TEST(PhylogeneticPca, KeepsAtMostTwoPMinusFourComponents) {
    // 30 tips, 6 landmarks: 12 variables; the rank of R is 12 but at most 2p - 4 = 8 are kept.
    const TAdditiveTree tree = ReadNexusString(NexusWith(RandomTreeDescription(30, 9)));
    const TipData X = RandomTips(30, 6, 4);
    const ShapePca pca = PhylogeneticPca(PhyloTreeOf(tree), X);
    ASSERT_EQ(pca.nComponents, 8);
    ExpectPcaOfDenseRate(pca, DenseRate(tree, X), X);
}

TEST(PhylogeneticPca, DropsComponentsWithoutVariance) {
    // Five tips whose second landmark repeats the first: only the first two variables vary
    // independently, so two components remain although n - 1 = 4 and 2p - 4 = 4.
    const TAdditiveTree tree = ReadNexusString(NexusWith(kTestTrees[1]));
    TipData X = RandomTips(5, 4, 8);
    for (int r = 0; r < 5; ++r) {
        double* row = X.values.data() + std::size_t(r) * 8;
        for (int v = 2; v < 8; ++v)
            row[v] = row[v % 2];
    }
    const ShapePca pca = PhylogeneticPca(PhyloTreeOf(tree), X);
    EXPECT_EQ(pca.nComponents, 2);
    ExpectPcaOfDenseRate(pca, DenseRate(tree, X), X);
}

} // namespace
