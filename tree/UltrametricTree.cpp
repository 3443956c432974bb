// An ultrametric tree read from a tree file, as the tree matrix the ultrametric fit works on.
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeMatrix.h"

#include <algorithm>

namespace {
// Tips further from the root than the others by this fraction of the depth are still level.
constexpr double kUltrametricTolerance = 1e-6;

void CheckTips(const std::vector<int>& TipOrder) {
    const int n = static_cast<int>(TipOrder.size());
    std::vector<bool> seen(size_t(n) + 1, false);
    for (int t : TipOrder) {
        if (t < 1 || t > n)
            throw ElmkException(Format("OTU number (%d) greater than number of OTUs", t));
        if (seen[size_t(t)])
            throw ElmkException(Format("OTU %d appears more than once in the tree", t));
        seen[size_t(t)] = true;
    }
}
} // namespace

std::unique_ptr<TTree_mx> UltrametricTreeMatrix(const TAdditiveTree& tree) {
    const int n = tree.nTreeOTUs;
    if (n < 1) throw ElmkException("The tree has no tips");
    CheckTips(tree.TipOrder);
    const auto [low, high] = std::minmax_element(tree.TipDepths.begin(), tree.TipDepths.end());
    if (*high - *low > kUltrametricTolerance * *high)
        throw ElmkException(Format("Tree is not ultrametric: tip depths range from %g to %g; "
                                   "open it as an additive tree",
                                   *low, *high));
    auto mx = std::make_unique<TTree_mx>(5, n);
    for (int k = 1; k <= n; ++k) {
        const double level = k < n ? *high - tree.JoinLevels[size_t(k - 1)] : 0.0;
        mx->putILi(tree.TipOrder[size_t(k - 1)], level, k);
    }
    return mx;
}
