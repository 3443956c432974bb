#include "comparative/PruningPlan.h"

#include "core/ElmkException.h"

namespace {

// The estimate at internal node u from its children's estimates.
void CondenseChildren(const PhyloTree& tree, int u, PruningPlan& plan) {
    int pinnedBy = -1;
    double precisionSum = 0;
    for (int c : tree.childrenOf(u)) {
        const double w = plan.stemVariance[std::size_t(c)];
        if (w > 0) {
            plan.precision[std::size_t(c)] = 1 / w;
            precisionSum += 1 / w;
        } else if (pinnedBy >= 0) {
            throw ElmkException("Two tips are at distance 0 from each other: the tree's "
                                "covariance matrix is singular");
        } else {
            pinnedBy = c;
        }
    }
    for (int c : tree.childrenOf(u))
        plan.share[std::size_t(c)] = pinnedBy >= 0 ? (c == pinnedBy ? 1.0 : 0.0)
                                                   : plan.precision[std::size_t(c)] / precisionSum;
    const double v = pinnedBy >= 0 ? 0.0 : 1 / precisionSum;
    plan.subtreeVariance[std::size_t(u)] = v;
    plan.stemVariance[std::size_t(u)] = tree.length[std::size_t(u)] + v;
}

} // namespace

PruningPlan MakePruningPlan(const PhyloTree& tree) {
    const std::size_t nNodes = std::size_t(tree.nNodes());
    PruningPlan plan;
    plan.subtreeVariance.assign(nNodes, 0.0);
    plan.stemVariance.assign(nNodes, 0.0);
    plan.share.assign(nNodes, 0.0);
    plan.precision.assign(nNodes, 0.0);
    for (int u = 0; u < tree.nTips; ++u)
        plan.stemVariance[std::size_t(u)] = tree.length[std::size_t(u)];
    for (int u : tree.upward)
        CondenseChildren(tree, u, plan);
    plan.rootVariance = plan.subtreeVariance[std::size_t(tree.root)];
    if (!(plan.rootVariance > 0))
        throw ElmkException("A tip is at distance 0 from the root: the tree's covariance matrix "
                            "is singular");
    return plan;
}
