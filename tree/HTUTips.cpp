/*
 * Finds the run of tips below the HTUs of a drawn tree and prints these runs as report lines. Tips
 * are counted from the leaves up, then combined with the first tip positions in the descriptors to
 * give both ends of each run. HTUTipLines formats the result and adds names.
 */
#include "tree/HTUTips.h"

#include "core/NumberFormat.h"

#include <unordered_map>

std::vector<THTUTips> TipsBelowHTUs(const TAdditiveTree& tree) {
    std::vector<THTUTips> below;
    if (!tree.hasCovariances() || !tree.Root()) return below;
    // Tips counted from the leaves up; a subtree's tips are consecutive in the drawn order.
    std::unordered_map<const Tnode*, int> tips;
    // Postorder finishes a node's children first, so tips[n] is complete when it is added to the
    // parent.
    for (const Tnode* n : PostorderFrom(static_cast<const Tnode*>(tree.Root()))) {
        if (!n->descend) tips[n] = 1;
        if (n->parent) tips[n->parent] += tips[n];
    }
    below.resize(tree.HTUFirstTips.size());
    for (const Tnode* n : PreorderFrom(static_cast<const Tnode*>(tree.Root()))) {
        if (!n->descend || !n->parent) continue;
        // ID 0 gives h = 1 and ID -1 gives h = 2; a positive ID gives 0 or wraps to a huge size_t,
        // and the range test drops both.
        const size_t h = size_t(1 - n->ID);
        if (h < 1 || h > below.size()) continue;
        const int first = tree.HTUFirstTips[h - 1], count = tips[n];
        // first is a 1-based position: first = 3 and count = 4 take TipOrder[2] and TipOrder[5].
        below[h - 1] = {tree.TipOrder[size_t(first - 1)], tree.TipOrder[size_t(first + count - 2)],
                        count};
    }
    return below;
}

std::vector<std::string> HTUTipLines(const TAdditiveTree& tree,
                                     const std::function<std::string(int otu)>& otuName) {
    const std::vector<THTUTips> below = TipsBelowHTUs(tree);
    std::vector<std::string> lines;
    if (below.empty()) return lines;
    const auto otu = [&otuName](int k) {
        const std::string name = otuName ? otuName(k) : std::string();
        return Format("otu:%d", k) + (name.empty() ? "" : " (" + name + ")");
    };
    lines.push_back("Tips below each HTU (the first and the last as drawn):");
    for (size_t h = 1; h <= below.size(); ++h) {
        const THTUTips& t = below[h - 1];
        if (t.count == 0) continue;
        lines.push_back(
            Format("  htu:%d: %d tips, %s .. %s", int(h), t.count, otu(t.first), otu(t.last)));
    }
    return lines;
}
