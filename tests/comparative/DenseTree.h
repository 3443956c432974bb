#pragma once
#include "comparative/DesignMatrix.h"
#include "comparative/PhyloTree.h"
#include "comparative/TipData.h"
#include "tree/TreeDescriptors.h"

#include <string>
#include <vector>

// Dense n x n algebra for checking the tree recursions: plain matrices as row-major vectors.
using Dense = std::vector<double>;

// The trees the checks run on: polytomies, a node with one child, branches of length 0.
extern const char* const kTestTrees[4];

// The path lengths between every pair of nodes of a tree (by walking up the Tnode links), nodes
// numbered as in PhyloTree: OTU j is j - 1, HTU h is n + h - 1.
struct NodeDistances {
    int n = 0;
    int nNodes = 0;
    Dense d;
    double at(int a, int b) const { return d[std::size_t(a) * nNodes + b]; }
};
NodeDistances AllDistances(const TAdditiveTree& tree);

// The covariance of the tips when the tree hangs from node `origin`: the shared path from it,
// (d(o, i) + d(o, j) - d(i, j)) / 2. From the root this is the tree's C.
Dense CovarianceFrom(const NodeDistances& nd, int origin);
Dense Inverse(Dense a, int n);
// C^-1/2 = E diag(d^-1/2) E' from the eigen decomposition C = E diag(d) E'.
Dense DenseInverseRoot(const Dense& C, int n);
// The GLS mean a = (1' W 1)^-1 1' W X for W = C^-1, and 1' W 1.
std::vector<double> GlsMean(const Dense& W, const TipData& X, double* sumW = nullptr);
// Xc' W Xc with Xc = X - 1 mean'.
Dense CrossProducts(const Dense& W, const TipData& X, const std::vector<double>& mean);
// C^-1/2 (X - 1a'), a the GLS mean: the tips' residuals where they are independent, n x p.
Dense DenseWhitened(const TAdditiveTree& tree, const TipData& X);
TipData RandomTips(int n, int landmarks, unsigned seed);
// Brownian motion down the tree: every node is its parent plus a normal step of variance equal
// to its branch length; 2-D landmarks.
TipData BrownianTips(const PhyloTree& t, int landmarks, unsigned seed);

// The same tree with its tips and its HTUs other than the root numbered anew: tip i becomes tip
// newTip[i] and the other HTUs come in reverse, so that the rows of the data come in another
// order and the children of the nodes too.
PhyloTree Relabelled(const PhyloTree& t, const std::vector<int>& newTip);
// Row i of X moved to row newTip[i].
TipData RowsMoved(const TipData& X, const std::vector<int>& newTip);

// Covariate x (normal), factors g (levels a, b) and h (p, q, r), a row per OTU.
VariableTable ExampleVariables(int n, unsigned seed);
