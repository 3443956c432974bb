#pragma once
#include "comparative/PhyloTree.h"

#include <vector>

// What the pass up the tree (Felsenstein's pruning) needs beyond the data, the same for every
// variable and every permutation of the tips. Each subtree is condensed into an estimate at its
// top node: the mean of its children's estimates weighted by their precisions, 1 / w_c with
// w_c = the child's branch length + the variance of the child's own estimate. A child with
// w_c = 0 (a tip on a branch of length 0, or a node pinned by one) decides its parent's estimate
// alone. For unit rate the variance of the root's estimate is 1 / sum(C^-1).
struct PruningPlan {
    std::vector<double> subtreeVariance; // by node: variance of its estimate (0 at a tip)
    std::vector<double> stemVariance;    // by node: its branch length + subtreeVariance
    std::vector<double> share;           // by node: its weight in its parent's estimate
    std::vector<double> precision;       // by node: 1 / stemVariance, 0 when that is 0
    double rootVariance = 0;
};

// Raises ElmkException when the tree's covariance matrix is singular: two tips at distance 0
// from each other, or a tip at distance 0 from the root.
PruningPlan MakePruningPlan(const PhyloTree& tree);
