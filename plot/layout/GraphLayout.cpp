/*
 * Turns an additive tree into pixel segments, labels and collapsed triangles. LayoutGraph lists
 * the nodes in preorder, gives each its rows and its x in a table of places, and then draws them
 * in the same order through the scale. Rows and topological depths are filled by walking that
 * order backwards, so children are ready before their parent. Segment numbers are positions in the
 * drawing lists, so nodes must be numbered 0, -1, -2 and so on in preorder. GraphClades walks the
 * tree the same way, and so its tip indexes and node numbers agree with those of the drawing.
 */
#include "plot/layout/GraphLayout.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Plot coordinates of a node: its branch from x1 (the parent) to x2 (the node), its bar from y1
// (first child) to y2 (last child), and ybar, the row its parent's bar reaches.
struct NodePlace {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, ybar = 0;
};

using Places = std::unordered_map<const Tnode*, NodePlace>;

// Tips get their rows first, since a node's bar is derived from its children's ybar. Without
// `collapsed`, three tips take rows 3, 2 and 1 from top to bottom.
void PlaceRows(const std::vector<const Tnode*>& order, int nOTUs, Places& places,
               const TCollapsedLayout* collapsed) {
    int tip = 0;
    for (const Tnode* n : order)
        if (!n->descend) {
            double row = collapsed ? collapsed->tipY(tip) : nOTUs - tip;
            ++tip;
            places[n] = {0, 0, row, row, row};
        }
    // Backwards through preorder every child comes before its parent, so the ybar values read here
    // are final. Children at rows 3 and 1.5 give a bar from 3 to 1.5 and a ybar of 2.25.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Tnode* n = *it;
        if (!n->descend) continue;
        NodePlace& p = places[n];
        p.y1 = places[n->descend.get()].ybar;
        p.y2 = p.y1;
        // With a single child the loop does not run and y2 stays equal to y1, which gives the
        // one-point bar.
        for (const Tnode* c = n->descend->sib.get(); c; c = c->sib.get())
            p.y2 = places[c].ybar;
        p.ybar = (p.y1 + p.y2) / 2;
    }
}

// `depth` must be above 0; LayoutGraph sends any other tree to PlaceByTopology.
void PlaceByLength(const std::vector<const Tnode*>& order, double depth, Places& places) {
    for (const Tnode* n : order) {
        places[n].x1 = n->NodeHeight / depth;
        places[n].x2 = (n->NodeHeight + n->BLength) / depth;
    }
}

// With 3 edges from the root to its farthest tip, the root lies at x = 0, a node 1 edge above its
// farthest tip at 1 - 1/3 = 0.67, and every tip at 1.
void PlaceByTopology(const std::vector<const Tnode*>& order, Places& places) {
    std::unordered_map<const Tnode*, int> edges; // down to the farthest tip
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Starting from -1 gives a tip, which has no children, 0 edges.
        int most = -1;
        for (const Tnode* c = (*it)->descend.get(); c; c = c->sib.get())
            most = std::max(most, edges[c]);
        edges[*it] = most + 1;
    }
    // At least 1, so that a root without children does not divide by 0.
    const int top = std::max(1, edges[order.front()]);
    for (const Tnode* n : order) {
        places[n].x2 = 1 - double(edges[n]) / top;
        // The parent's x2 is already set because preorder visits it first. The root gets x1 = x2,
        // so no stem is drawn for it.
        places[n].x1 = n == order.front() ? places[n].x2 : places[n->parent].x2;
    }
}

// Tip IDs count from 1 and the lists from 0. A tip that neither list covers gets an empty label.
std::string LabelOf(const Tnode& tip, const TGraphTexts& texts) {
    if (texts.ShowOTUNumbers) return std::to_string(tip.ID);
    auto has = [&tip](const TStringList* list) {
        return list && tip.ID >= 1 && size_t(tip.ID) <= list->size();
    };
    std::string label;
    if (has(texts.OTULabels)) label = (*texts.OTULabels)[size_t(tip.ID) - 1];
    if (has(texts.TranslateLabels)) label = (*texts.TranslateLabels)[size_t(tip.ID) - 1];
    return label;
}

// How the collapsed clades show a node: its branch, its bar (a tip's dot), whether it is picked,
// and the triangle that holds a tip (0: none).
struct NodeLook {
    bool branch = true;
    bool bar = true;
    bool picked = true;
    int hiddenBy = 0;
};

// Clades are numbered from 1 as 1 - ID, so the root (ID 0) is clade 1. A branch follows the state
// of its parent's clade, a bar that of its own. The node at the top of a triangle under a drawn
// parent thus keeps its branch and can be picked, but loses its bar. `tip` is read for tips only.
NodeLook LookOf(const Tnode& n, bool isRoot, const TCollapsedLayout* collapsed, int tip) {
    NodeLook look;
    if (!collapsed) return look;
    if (!isRoot) look.branch = collapsed->stateOf(1 - n.parent->ID) == TCladeState::Drawn;
    if (n.descend) {
        const TCladeState own = collapsed->stateOf(1 - n.ID);
        look.bar = own == TCladeState::Drawn;
        look.picked = own != TCladeState::Inside;
    } else {
        look.hiddenBy = collapsed->hiddenBy[size_t(tip)];
        look.bar = look.hiddenBy == 0;
    }
    return look;
}

void DrawNode(TGraphLayout& g, const TTreeScale& s, const Tnode& n, const NodePlace& at,
              bool isRoot, const TGraphTexts& texts, const NodeLook& look, bool collapsing) {
    Ticoords p1 = s.MapPoint(at.x1, at.y1), p2 = s.MapPoint(at.x2, at.y2);
    // For a tip both y values are equal, so its bar is a single point and `mid` is its row.
    int mid = (p1.y + p2.y) / 2;
    if (look.bar) g.d.treeLines.push_back({{p2.x, p1.y}, {p2.x, p2.y}});
    // The root's stem is drawn when it has a length in pixels, but it never becomes a horizontal
    // segment.
    if ((!isRoot || p1.x != p2.x) && look.branch)
        g.d.treeLines.push_back({{p2.x, mid}, {p1.x, mid}});
    if (!isRoot) {
        // The hidden flags run parallel to the segment lists, one entry per segment. Hidden
        // segments are still added, so collapsing a clade does not renumber the others.
        if (collapsing) g.d.hiddenHoriz.push_back(!look.branch);
        auto h = std::make_unique<THorizLine>();
        *h = {p1.x, p2.x, mid, -n.parent->ID, n.ID};
        g.d.HorizLines.Add(std::move(h));
    }
    if (n.descend) {
        // The segment about to be added must get the node's own number, 1 - ID; paths and shape
        // lookups rely on the two being equal.
        if (g.d.VertLines.Count() + 1 != 1 - n.ID)
            throw ElmkException("The nodes of the tree are not numbered in preorder");
        auto v = std::make_unique<TVertLine>();
        v->X = p2.x;
        v->y1 = p1.y;
        v->y2 = p2.y;
        v->HTU = -n.ID;
        // The node's own branch was the last one added, so the count is its number counted from 1.
        // For the root it is 0, meaning no branch.
        v->parentHoriz = g.d.HorizLines.Count();
        g.d.VertLines.Add(std::move(v));
        if (collapsing) g.d.hiddenVert.push_back(!look.picked);
        if (texts.ShowHTUNumbers && n.ID != 0 && look.picked)
            g.htuNumbers.push_back({{p2.x, mid}, std::to_string(1 - n.ID)});
    } else if (look.hiddenBy != 0) {
        g.d.hiddenTips.push_back({LabelOf(n, texts), look.hiddenBy});
    } else {
        g.tipLabels.push_back({{p2.x, p1.y}, LabelOf(n, texts)});
    }
}

// The triangles, their bases at the x of the furthest of their tips (`tipX`, in preorder).
void AddTriangles(TGraphLayout& g, const TTreeScale& s, const TCollapsedLayout& c,
                  const std::vector<double>& tipX) {
    for (int node : c.triangles) {
        const TClade& clade = c.clades[size_t(node) - 1];
        // `first` and `last` are inclusive tip indexes, hence the + 1 for the end of the range.
        // The maximum is taken in tree units, before the scale is applied.
        const double far =
            *std::max_element(tipX.begin() + clade.first, tipX.begin() + clade.last + 1);
        const Ticoords top = s.MapPoint(far, c.rowY(c.firstRow(node)));
        const Ticoords bottom = s.MapPoint(far, c.rowY(c.lastRow(node)));
        // The apex is the middle of the node's bar, so all vertical segments must exist before
        // this runs.
        const TVertLine& v = g.d.VertLines.Line(node);
        AddTriangle(g.d, node, clade.last - clade.first + 1, {v.X, (v.y1 + v.y2) / 2}, top.x, top.y,
                    bottom.y);
    }
}
} // namespace

TTreeScale GraphScale(int nOTUs, int width, int rowPitch, int xMargin, int yMargin, bool flipped,
                      int scroll, int labelPixels) {
    TTreeScale s = TreeScale(nOTUs, width, rowPitch, xMargin, yMargin, flipped, scroll);
    s.min_x = -0.02;
    // The range and the factor must follow the new left end. With max_x at 1.2, a width of 660 and
    // margins of 25, the factor is 610 / 1.22 = 500 pixels per unit.
    s.range_x = s.max_x - s.min_x;
    s.FactX = (width - 2.0 * xMargin) / s.range_x;
    FitLabelColumn(s, width, labelPixels);
    return s;
}

TGraphLayout LayoutGraph(const TAdditiveTree& tree, const TTreeScale& scale,
                         const TGraphTexts& texts, const TCollapsedLayout* collapsed) {
    TGraphLayout g;
    g.d.nRows = collapsed ? collapsed->nRows : tree.nTreeOTUs;
    // Added before the root is looked for, so an empty tree still gets its axis.
    AddLevelAxis(g.d, scale, g.d.nRows);
    const Tnode* root = tree.Root();
    if (!root) return g;
    std::vector<const Tnode*> order = PreorderFrom(root);
    Places places;
    PlaceRows(order, tree.nTreeOTUs, places, collapsed);
    g.cladogram = !(tree.TreeMaxDepth > 0);
    if (g.cladogram)
        PlaceByTopology(order, places);
    else
        PlaceByLength(order, tree.TreeMaxDepth, places);
    std::vector<double> tipX;
    for (const Tnode* n : order) {
        // The number of tips drawn so far is the index of the next one, which is how `hiddenBy`
        // and the clades count them.
        const int tip = int(tipX.size());
        DrawNode(g, scale, *n, places[n], n == root, texts, LookOf(*n, n == root, collapsed, tip),
                 collapsed != nullptr);
        if (!n->descend) tipX.push_back(places[n].x2);
    }
    if (collapsed) AddTriangles(g, scale, *collapsed, tipX);
    return g;
}

std::vector<TClade> GraphClades(const TAdditiveTree& tree) {
    const Tnode* root = tree.Root();
    if (!root) return {};
    const std::vector<const Tnode*> order = PreorderFrom(root);
    std::unordered_map<const Tnode*, TClade> spans;
    int tip = 0, nodes = 0;
    for (const Tnode* n : order) {
        if (n->descend)
            ++nodes;
        else {
            spans[n] = {tip, tip, 0};
            ++tip;
        }
    }
    std::vector<TClade> clades(static_cast<size_t>(nodes));
    // Children have their spans before the parent reads them. For a root holding a tip and a node
    // with two tips, the inner node gets tips 1 to 2 with parent 1, and the root tips 0 to 2 with
    // parent 0.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Tnode* n = *it;
        if (!n->descend) continue;
        const Tnode* lastChild = n->descend.get();
        while (lastChild->sib)
            lastChild = lastChild->sib.get();
        TClade c{spans[n->descend.get()].first, spans[lastChild].last,
                 n == root ? 0 : 1 - n->parent->ID};
        spans[n] = c;
        if (1 - n->ID < 1 || 1 - n->ID > nodes)
            throw ElmkException("The nodes of the tree are not numbered in preorder");
        // Node m is stored at m - 1, which is -ID.
        clades[size_t(-n->ID)] = c;
    }
    return clades;
}
