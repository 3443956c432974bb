/*
 * Gives the segments of the additive tree's drawing the statistic of the node they lead to, by
 * translating the drawing's TU numbers into the statistics' node indexes; a node without a value
 * becomes NaN.
 */
#include "cli/FitBranchColouring.h"

#include "plot/layout/GraphLayout.h"
#include "session/Workspace.h"

#include <limits>

std::optional<TBranchColouring> FitBranchColouring(const Workspace& ws, BranchColouring by) {
    if (by == BranchColouring::None || !ws.Statistics || !ws.hasAdditiveTree()) return std::nullopt;
    const int nTips = ws.AdditiveTree.nTreeOTUs;
    const TGraphLayout layout =
        LayoutGraph(ws.AdditiveTree, GraphScale(nTips, 1000, 10, 0, 0, false), {});
    const std::vector<std::optional<double>> byNode = BranchColourValues(*ws.Statistics, by);
    const int statTips = ws.Statistics->tree.nTips;
    // a tip's TU is its OTU number, a node's its ID (-k for HTU k + 1)
    auto valueOf = [&](int tu) {
        // Tips come first in byNode and the HTUs follow: with 10 tips, tip 3 reads index 2, ID 0
        // (HTU 1) index 10 and ID -2 (HTU 3) index 12.
        const std::size_t node = std::size_t(tu > 0 ? tu - 1 : statTips - tu);
        return node < byNode.size() && byNode[node] ? *byNode[node]
                                                    : std::numeric_limits<double>::quiet_NaN();
    };
    return TBranchColouring{BranchValuesByChild(layout.d.HorizLines, valueOf),
                            by == BranchColouring::Change ? "Shape change"
                                                          : "Rate of shape change"};
}
