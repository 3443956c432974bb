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
    double bound;       // on the largest error relative to the largest element
    unsigned maxPoints; // the rule grows with the digits asked and the spread of C's spectrum
};

void ExpectTheDenseRoot(const char* description, const Accuracy& a) {
    SCOPED_TRACE(description);
    const TAdditiveTree tree = ReadNexusString(NexusWith(description));
    const PhyloTree t = PhyloTreeOf(tree);
    const int n = t.nTips;
    const Dense dense = DenseInverseRoot(CovarianceFrom(AllDistances(tree), t.root), n);
    double largest = 0;
    for (double x : dense)
        largest = std::max(largest, std::fabs(x));
    Dense identity(std::size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        identity[std::size_t(i) * n + i] = 1;
    const TreeInverseRoot rule = MakeTreeInverseRoot(t, a.tolerance);
    const std::vector<double> W = ApplyTreeInverseRoot(t, rule, identity, n);
    double error = 0;
    for (std::size_t k = 0; k < W.size(); ++k)
        error = std::max(error, std::fabs(W[k] - dense[k]));
    EXPECT_LT(error, a.bound * largest) << rule.shifts.size() << " points";
    EXPECT_LE(rule.shifts.size(), a.maxPoints);
}

TEST(TreeInverseRoot, EqualsTheDenseSymmetricRoot) {
    for (const char* description : kTestTrees)
        for (const Accuracy& a : {Accuracy{1e-8, 1e-8, 20}, Accuracy{1e-12, 1e-12, 30}})
            ExpectTheDenseRoot(description, a);
}

TEST(TreeInverseRoot, HoldsOnAWideSpectrum) {
    // Branches from 0.001 to 800: the bounds of C's eigenvalues 7 orders of magnitude apart.
    // The dense root itself is good to about 1e-16 cond(C), some 1e-10 here.
    ExpectTheDenseRoot("((1:0.001,2:0.002):300,(3:0.01,(4:500,5:0.003):0.05):2,6:800);",
                       {1e-8, 1e-8, 30});
}

} // namespace
