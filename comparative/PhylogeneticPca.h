#pragma once
#include "comparative/PhyloTree.h"
#include "comparative/TipData.h"
#include "comparative/TreeGls.h"
#include "shape/ShapePca.h"

// Principal components of shape that take the tree into account (Revell 2009): the mean is the
// GLS mean, the covariance the evolutionary rate matrix R = Xc' C^-1 Xc / (n - 1), and the
// scores of the tips are Xc V (the rows of the tips less the GLS mean, on the eigenvectors of
// R). Only components with non-zero variance are kept, at most min(n - 1, p k - k (k + 1) / 2
// - 1) (2p - 4 for two dimensions: Procrustes superimposition takes the rest). Signs follow
// FixComponentSigns. O(n (pk)²) time, O(n pk) memory.
ShapePca PhylogeneticPca(const PhyloTree& tree, const TipData& tips);
// The same from a fit of the tips already made.
ShapePca PhylogeneticPca(const TreeGls& gls, const TipData& tips);
