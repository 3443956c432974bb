/*
 * Fits the aligned shapes to an additive tree and derives the limits, covariances and branch
 * values that tables and plots take from the fit. The specimens are flattened to one row of
 * coordinates each; one pruning plan then serves both the GLS fit and the ancestor estimates, and
 * the branch changes come last because they read those estimates. HTU numbers start at 1, nodes
 * and coordinates at 0.
 */
#include "session/TreeStatistics.h"

#include "comparative/ConfidenceEllipse.h"
#include "core/ElmkException.h"

#include <cmath>

std::string TreeStatistics::nodeName(int node) const {
    return tree.isTip(node) ? "otu:" + std::to_string(node + 1)
                            : "htu:" + std::to_string(tree.htuNumber(node));
}

double TreeStatistics::lower(int h, int j) const {
    // The variance of coordinate j is the HTU's factor times the diagonal rate R_jj; h must be a
    // valid HTU number, as it is not checked here.
    const double half =
        kNormal975 * std::sqrt(ancestors.variance[std::size_t(h - 1)] * gls.rate(j, j));
    return ancestors.estimate(h)[j] - half;
}

double TreeStatistics::upper(int h, int j) const {
    // Mirrors the lower limit about the estimate: with estimate 5 and lower limit 3 this gives 7.
    return 2 * ancestors.estimate(h)[j] - lower(h, j);
}

TipData AlignedTipData(const TdataList& aligned) {
    TipData t;
    t.nTips = aligned.Count();
    if (t.nTips < 1) throw ElmkException("No aligned specimens");
    t.nLandmarks = aligned[0].nLM();
    t.nDims = 2;
    t.values.reserve(std::size_t(t.nTips) * std::size_t(t.nVars()));
    for (int r = 0; r < t.nTips; ++r) {
        if (aligned[r].nLM() != t.nLandmarks)
            throw ElmkException("The aligned specimens differ in their number of landmarks");
        for (int i = 1; i <= t.nLandmarks; ++i) {
            // Landmarks count from 1 and x and y alternate, so landmark 3 fills columns 4 and 5 of
            // its row.
            const Tcoords p = aligned[r].GetXY(i);
            t.values.push_back(p.x);
            t.values.push_back(p.y);
        }
    }
    return t;
}

std::unique_ptr<TreeStatistics> ComputeTreeStatistics(const TAdditiveTree& tree,
                                                      const TdataList& aligned) {
    return ComputeTreeStatistics(PhyloTreeOf(tree), AlignedTipData(aligned));
}

std::unique_ptr<TreeStatistics> ComputeTreeStatistics(PhyloTree tree, TipData tips) {
    auto s = std::make_unique<TreeStatistics>();
    s->tree = std::move(tree);
    // Planned from the stored tree, since the parameter has just been moved from.
    s->plan = MakePruningPlan(s->tree);
    s->tips = std::move(tips);
    s->gls = FitTreeGls(s->tree, s->plan, s->tips);
    s->ancestors = EstimateAncestors(s->tree, s->plan, s->tips);
    s->branches = BranchChanges(s->tree, s->tips, s->ancestors);
    return s;
}

std::vector<std::vector<double>> HtuLandmarkCovariances(const TreeStatistics& s, int h) {
    std::vector<std::vector<double>> blocks;
    if (h < 1 || h > static_cast<int>(s.ancestors.variance.size())) return blocks;
    for (int i = 1; i <= s.tips.nLandmarks; ++i)
        blocks.push_back(LandmarkCovariance(s.gls, s.ancestors, h, i, s.tips.nDims));
    return blocks;
}

std::vector<std::optional<double>> BranchColourValues(const TreeStatistics& s, BranchColouring by) {
    std::vector<std::optional<double>> values(std::size_t(s.tree.nNodes()));
    if (by == BranchColouring::None) return values;
    for (const BranchChange& b : s.branches)
        values[std::size_t(b.child)] = by == BranchColouring::Change ? b.change : b.rate;
    return values;
}
