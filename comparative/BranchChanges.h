#pragma once
#include "comparative/AncestralVariance.h"
#include "comparative/PhyloTree.h"
#include "comparative/TipData.h"

#include <optional>
#include <vector>

// The shape change along one branch: the Procrustes distance between the shapes at its two ends
// (the square root of the summed squared differences of their aligned coordinates, a distance
// in the tangent space), and that change per unit of branch length.
struct BranchChange {
    int parent = 0; // PhyloTree node numbers
    int child = 0;
    double length = 0;
    double change = 0;
    std::optional<double> rate; // none for a branch of length 0
};

// One entry per branch, in the order of the child nodes (the OTUs, then the HTUs below the
// root); the shape at a tip is its data, at an HTU its estimate.
std::vector<BranchChange> BranchChanges(const PhyloTree& tree, const TipData& tips,
                                        const AncestralStates& ancestors);
