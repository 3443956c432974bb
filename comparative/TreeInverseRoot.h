#pragma once
#include "comparative/PhyloTree.h"

#include <vector>

// C^-1/2 V for the tree's Brownian-motion covariance C: the symmetric inverse square root,
// the one root of C^-1 that does not depend on the order of the tips nor on that of the
// children in the tree. From the integral
//   C^-1/2 = (2 / pi) int (C + t² I)^-1 dt over t > 0,
// with t = sqrt(m) sc(y | 1 - m / M) for bounds m <= eigenvalues of C <= M, which maps the
// half line onto [0, K) with K the quarter period of the elliptic functions, and the midpoint
// rule in y (Hale, Higham & Trefethen 2008, SIAM J. Numer. Anal. 46: 2505-2523). The error
// falls as exp(-2 pi² N / (log(M / m) + 6)) with the number of points N: for M / m = 1e13,
// 53 points give 1e-12 and 36 give 1e-8. Each point is one solve on the tree
// (ShiftedTreeSolve), O(n width); no n x n matrix.
struct TreeInverseRoot {
    std::vector<double> shifts;  // t² at the points of the rule
    std::vector<double> weights; // (2 / pi) dt / dy times the width of a step in y
};

// The rule for a relative accuracy `tolerance` on every eigenvalue of C^-1/2. Raises
// ElmkException when C is singular (see MakePruningPlan).
TreeInverseRoot MakeTreeInverseRoot(const PhyloTree& tree, double tolerance = 1e-12);

// C^-1/2 V; V is nTips x width, row-major, row i for tip i.
std::vector<double> ApplyTreeInverseRoot(const PhyloTree& tree, const TreeInverseRoot& rule,
                                         const std::vector<double>& V, int width);
