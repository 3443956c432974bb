#pragma once
#include "comparative/PhyloTree.h"

#include <vector>

// The shapes less their mean, in the space where the tips are independent: C^-1/2 (Y - 1 a')
// with a the GLS mean and C^-1/2 the symmetric inverse root of the tree's Brownian covariance
// (TreeInverseRoot), so that relabelling the tips or reordering the children only moves the
// rows. Y: n x m, row-major, row i for tip i. O(n m) per point of the root's rule, no n x n
// matrix. Raises ElmkException when the tree does not have n tips or C is singular.
std::vector<double> WhitenedResiduals(const PhyloTree& tree, const std::vector<double>& Y, int m,
                                      double rootTolerance = 1e-12);

// Y less its column means: the same without a tree (C = I).
std::vector<double> CentredColumns(const std::vector<double>& Y, int m);
