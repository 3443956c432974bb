#include "comparative/BranchChanges.h"

#include <cmath>

std::vector<BranchChange> BranchChanges(const PhyloTree& tree, const TipData& tips,
                                        const AncestralStates& ancestors) {
    const int p = tips.nVars();
    auto shape = [&](int u) {
        return tree.isTip(u) ? tips.row(u) : ancestors.estimate(tree.htuNumber(u));
    };
    std::vector<BranchChange> out;
    out.reserve(std::size_t(tree.nNodes()));
    for (int u = 0; u < tree.nNodes(); ++u) {
        const int parent = tree.parent[std::size_t(u)];
        if (parent < 0) continue;
        const double* a = shape(parent);
        const double* b = shape(u);
        double ss = 0;
        for (int j = 0; j < p; ++j)
            ss += (b[j] - a[j]) * (b[j] - a[j]);
        BranchChange change{parent, u, tree.length[std::size_t(u)], std::sqrt(ss), std::nullopt};
        if (change.length > 0) change.rate = change.change / change.length;
        out.push_back(change);
    }
    return out;
}
