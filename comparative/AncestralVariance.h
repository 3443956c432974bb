#pragma once
#include "comparative/PhyloTree.h"
#include "comparative/PruningPlan.h"
#include "comparative/TipData.h"

#include <vector>

// The maximum-likelihood ancestral states of every HTU under Brownian motion given the tips,
// and their variance factors v_h: the variance of HTU h's estimate of variable j is v_h R_jj.
// The estimate at a node pools what each of its branches says about it (the subtree below a
// child, or everything beyond the parent), each weighted by its precision; v_h = 1 / the summed
// precisions, which is 1 / sum(C_h^-1) for the tree re-rooted at h. Two passes, O(n nVars).
struct AncestralStates {
    int nVars = 0;
    std::vector<double> estimates; // nHTUs x nVars, row h - 1 for HTU h
    std::vector<double> variance;  // v_h, entry h - 1 for HTU h

    const double* estimate(int h) const {
        return estimates.data() + std::size_t(h - 1) * std::size_t(nVars);
    }
};

AncestralStates EstimateAncestors(const PhyloTree& tree, const PruningPlan& plan,
                                  const TipData& tips);

// The 95% interval of coordinate j of HTU h: estimate -/+ 1.959964 sqrt(v_h R_jj).
constexpr double kNormal975 = 1.959963984540054;
