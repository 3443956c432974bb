#pragma once
#include <set>
#include <string>
#include <vector>

// Clades of a tree plot drawn collapsed: a collapsed node's clade is a triangle (apex at the
// node, base across the rows the clade takes, at its furthest tip) that takes at most
// kCollapsedRows rows, so that the rest of the tree gets the room. Nodes are numbered as the
// plots number their vertical segments (htu:K is node K).

// Node k (vertical segment k) spans the tips first .. last (rows top to bottom, from 0) and hangs
// from node `parent` (0: the root).
struct TClade {
    int first = 0;
    int last = 0;
    int parent = 0;
};

inline constexpr int kCollapsedRows = 2;

// How a node is drawn under the collapsed clades.
enum class TCladeState : char {
    Drawn,     // as it is
    Collapsed, // the apex of a triangle: its bar is not drawn, the node is still picked
    Inside     // below a collapsed node: neither drawn nor picked
};

// The rows of the tips and the state of the nodes when the nodes `collapsed` are collapsed. A
// collapsed node below another collapsed node stays collapsed (inside the outer triangle), so
// that expanding the outer one shows it collapsed still.
struct TCollapsedLayout {
    int nRows = 0;                  // the rows the tree takes
    std::vector<double> tipRow;     // per tip, top to bottom: its row from the top, from 1
    std::vector<int> hiddenBy;      // per tip: the node of the triangle that holds it, 0: shown
    std::vector<TCladeState> state; // per node (node k at k - 1)
    std::vector<int> triangles;     // the collapsed nodes drawn as triangles, top to bottom
    std::vector<TClade> clades;     // as given

    TCladeState stateOf(int node) const {
        return node >= 1 && size_t(node) <= state.size() ? state[size_t(node) - 1]
                                                         : TCladeState::Drawn;
    }
    // The plot's y of a row (row 1 at y = nRows, as the tree scales count rows).
    double rowY(double row) const { return nRows - row + 1; }
    double tipY(int tip) const { return rowY(tipRow[size_t(tip)]); }
    // The rows from the top of a triangle's base: those of its first and its last tip.
    double firstRow(int node) const;
    double lastRow(int node) const;
};

// The layout of `nTips` tips in rows, nodes as `clades` says, with the nodes `collapsed`
// (numbers outside 1 .. clades.size() are left out). A tip that is shown takes one row; a
// triangle of m tips takes min(m, kCollapsedRows) rows, its tips spread evenly across them.
TCollapsedLayout CollapseClades(const std::vector<TClade>& clades, int nTips,
                                const std::set<int>& collapsed);

// "12 tips": the label of a triangle.
std::string TriangleLabel(int tips);
