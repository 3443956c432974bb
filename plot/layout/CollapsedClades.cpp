/*
 * Turns a set of collapsed nodes into row positions for the tips of a tree. CollapseClades finds
 * which nodes lie below a collapsed one, gives each node its state from that, then sorts the
 * outermost collapsed nodes by first tip so that one pass over the tips can hand out the rows. The
 * result keeps its own copy of the clades, which the row lookups read later.
 */
#include "plot/layout/CollapsedClades.h"

#include <algorithm>

namespace {
bool inRange(int node, size_t n) {
    return node >= 1 && size_t(node) <= n;
}

// Whether a proper ancestor of each node is collapsed: each node's parents are walked up to the
// first one already known, so every node is visited a bounded number of times.
std::vector<char> BelowCollapsed(const std::vector<TClade>& clades,
                                 const std::set<int>& collapsed) {
    const size_t n = clades.size();
    std::vector<char> below(n, 0), known(n, 0);
    std::vector<int> chain;
    for (size_t k = 0; k < n; ++k) {
        int node = int(k) + 1;
        // The walk stops at the root (parent 0), at a node already settled or, should the parent
        // links form a loop, once the chain outgrows n.
        while (inRange(node, n) && !known[size_t(node) - 1] && chain.size() <= n) {
            chain.push_back(node);
            node = clades[size_t(node) - 1].parent;
        }
        bool b = inRange(node, n) && (below[size_t(node) - 1] || collapsed.count(node));
        // Unwinds from the topmost node down: each node takes b first, and its own collapse is
        // added only for those beneath it.
        for (; !chain.empty(); chain.pop_back()) {
            const size_t c = size_t(chain.back()) - 1;
            below[c] = b;
            known[c] = 1;
            b = b || collapsed.count(chain.back());
        }
    }
    return below;
}

void PlaceTips(TCollapsedLayout& c, int nTips) {
    c.tipRow.assign(size_t(nTips), 0);
    c.hiddenBy.assign(size_t(nTips), 0);
    int used = 0;
    size_t next = 0;
    for (int t = 0; t < nTips;) {
        const TClade* clade =
            next < c.triangles.size() ? &c.clades[size_t(c.triangles[next]) - 1] : nullptr;
        if (!clade || clade->first != t) {
            c.tipRow[size_t(t++)] = ++used;
            continue;
        }
        const int m = clade->last - clade->first + 1;
        const int rows = std::min(m, kCollapsedRows);
        for (int i = 0; i < m; ++i) {
            // With used = 3 and m = 5 the tips land on rows 4, 4.25, 4.5, 4.75 and 5; a single tip
            // is set apart to avoid dividing by zero.
            c.tipRow[size_t(t + i)] = used + 1 + (m == 1 ? 0.0 : double(i) * (rows - 1) / (m - 1));
            c.hiddenBy[size_t(t + i)] = c.triangles[next];
        }
        used += rows;
        t += m;
        ++next;
    }
    c.nRows = used;
}
} // namespace

double TCollapsedLayout::firstRow(int node) const {
    return tipRow[size_t(clades[size_t(node) - 1].first)];
}

double TCollapsedLayout::lastRow(int node) const {
    return tipRow[size_t(clades[size_t(node) - 1].last)];
}

TCollapsedLayout CollapseClades(const std::vector<TClade>& clades, int nTips,
                                const std::set<int>& collapsed) {
    TCollapsedLayout c;
    c.clades = clades;
    const std::vector<char> below = BelowCollapsed(clades, collapsed);
    c.state.assign(clades.size(), TCladeState::Drawn);
    for (size_t k = 0; k < clades.size(); ++k) {
        const int node = int(k) + 1;
        const TClade& clade = clades[k];
        // PlaceTips indexes tipRow by these tips, so a range outside the tree must not become a
        // triangle.
        const bool valid = 0 <= clade.first && clade.first <= clade.last && clade.last < nTips;
        if (below[k])
            c.state[k] = TCladeState::Inside;
        else if (collapsed.count(node) && valid)
            c.state[k] = TCladeState::Collapsed;
        if (c.state[k] == TCladeState::Collapsed) c.triangles.push_back(node);
    }
    // PlaceTips compares only the next triangle with the current tip, so one out of order would be
    // passed by and its clade laid out as shown tips.
    std::sort(c.triangles.begin(), c.triangles.end(), [&clades](int a, int b) {
        return clades[size_t(a) - 1].first < clades[size_t(b) - 1].first;
    });
    PlaceTips(c, nTips);
    return c;
}

std::string TriangleLabel(int tips) {
    return std::to_string(tips) + (tips == 1 ? " tip" : " tips");
}
