#include "../tree/TreeTestUtil.h"
#include "DenseTree.h"

#include "comparative/PhyloTree.h"
#include "comparative/TreeInverseRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Accuracy {
    double tolerance;
    double bound; // on the largest error relative to the largest element
};

TEST(TreeInverseRoot, EqualsTheDenseSymmetricRoot) {
    const Accuracy accuracies[] = {{1e-8, 1e-8}, {1e-12, 1e-12}};
    for (const char* description : kTestTrees) {
        SCOPED_TRACE(description);
        const TAdditiveTree tree = ReadNexusString(NexusWith(description));
        const PhyloTree t = PhyloTreeOf(tree);
        const int n = t.nTips;
        const Dense dense = DenseInverseRoot(CovarianceFrom(AllDistances(tree), t.root), n);
        const double largest =
            std::fabs(*std::max_element(dense.begin(), dense.end(), [](double a, double b) {
                return std::fabs(a) < std::fabs(b);
            }));
        Dense identity(std::size_t(n) * n, 0.0);
        for (int i = 0; i < n; ++i)
            identity[std::size_t(i) * n + i] = 1;
        for (const Accuracy& a : accuracies) {
            const TreeInverseRoot rule = MakeTreeInverseRoot(t, a.tolerance);
            const std::vector<double> W = ApplyTreeInverseRoot(t, rule, identity, n);
            double error = 0;
            for (std::size_t k = 0; k < W.size(); ++k)
                error = std::max(error, std::fabs(W[k] - dense[k]));
            EXPECT_LT(error, a.bound * largest) << rule.nodes.size() << " points";
            // The rule's length grows with the digits asked and the spread of C's spectrum.
            EXPECT_LT(rule.nodes.size(), a.tolerance == 1e-8 ? 110u : 210u);
        }
    }
}

} // namespace
