#include "plot/layout/Dendrogram.h"

#include "plot/layout/TreeLevels.h"

#include <limits>

namespace {
// The rows still to be joined, positions 1 .. n; a joined group becomes one row.
struct Rows {
    std::vector<double> key;  // junction with the next row, compared to find the groups
    std::vector<double> lev;  // x of that junction
    std::vector<double> xend; // x of the row's current left end
    std::vector<double> ypos;
    std::vector<int> id; // OTU number, or minus a vertical segment number
    std::vector<int> lo; // the first of the row's tips (top to bottom, from 0)

    void move(int from, int to) {
        key[size_t(to)] = key[size_t(from)];
        lev[size_t(to)] = lev[size_t(from)];
        xend[size_t(to)] = xend[size_t(from)];
        ypos[size_t(to)] = ypos[size_t(from)];
        id[size_t(to)] = id[size_t(from)];
        lo[size_t(to)] = lo[size_t(from)];
    }
};

// Groups are found on the levels as read (signed so that joining comes first at larger keys),
// not on the clamped x, so that the groups and their order are those of the ultrametric fit
// whatever the clamping merges on screen.
Rows StartRows(const TTree_mx& tree, const TCollapsedLayout* collapsed) {
    int n = tree.nOTUs();
    size_t size = size_t(n) + 1;
    Rows r{std::vector<double>(size), std::vector<double>(size), std::vector<double>(size, 1.0),
           std::vector<double>(size), std::vector<int>(size),    std::vector<int>(size)};
    TLevelRange range = TreeLevelRange(tree);
    double sign = tree.mx_type() == 5 ? -1.0 : 1.0;
    for (int k = 1; k <= n; ++k) {
        bool junction = k < n;
        r.key[size_t(k)] = junction ? sign * tree.getLi(k) : -std::numeric_limits<double>::max();
        r.lev[size_t(k)] = junction ? NormalizedLevel(range, tree.getLi(k)) : 0.0;
        r.ypos[size_t(k)] = collapsed ? collapsed->tipY(k - 1) : n - k + 1;
        r.id[size_t(k)] = tree.getIi(k);
        r.lo[size_t(k)] = k - 1;
    }
    return r;
}

// The uppermost plateau of equal levels, from start on, that is a local maximum.
void FindGroup(const Rows& r, int n, int start, int& first, int& last) {
    first = start;
    for (int j = start;; ++j) {
        if (r.key[size_t(j)] > r.key[size_t(j) + 1]) {
            last = j + 1;
            return;
        }
        if (j + 1 == n) {
            last = n;
            return;
        }
        if (r.key[size_t(j)] < r.key[size_t(j) + 1]) first = j + 1;
    }
}

// Every join of rows first .. last into one, in the order of the layout; returns the row of the
// whole tree.
template <class Join> int ForEachJoin(Rows& r, int n, Join&& join) {
    int start = 1, first = 1, last = n;
    while (start <= n - 1) {
        FindGroup(r, n, start, first, last);
        join(first, last);
        int shift = last - first;
        for (int k = first - 1; k >= start; --k)
            r.move(k, k + shift);
        start += shift;
    }
    return last;
}

void AddLabels(TDendrogram& d, const TTreeScale& s, const TTree_mx& tree, const Rows& r,
               const TCollapsedLayout* collapsed) {
    int n = tree.nOTUs();
    const TStringList* names = tree.RowLabel();
    for (int k = 1; k <= n; ++k) {
        int otu = tree.getIi(k);
        bool named = names && otu >= 1 && size_t(otu) <= names->size();
        std::string text = named ? (*names)[size_t(otu) - 1] : std::to_string(otu);
        const int hiddenBy = collapsed ? collapsed->hiddenBy[size_t(k) - 1] : 0;
        if (hiddenBy != 0) {
            d.hiddenTips.push_back({std::move(text), hiddenBy});
            continue;
        }
        Ticoords anchor = s.MapPoint(s.flipped ? s.max_x : 1.01, r.ypos[size_t(k)] + 0.125);
        d.labels.push_back({anchor, std::move(text)});
    }
}

TCladeState StateOf(const TCollapsedLayout* collapsed, int node) {
    return collapsed ? collapsed->stateOf(node) : TCladeState::Drawn;
}

// Draws the group's branches and its node, records their segments, and makes the group one row
// at position last.
void JoinGroup(TDendrogram& d, const TTreeScale& s, Rows& r, int first, int last,
               const TCollapsedLayout* collapsed) {
    double level = r.lev[size_t(first)];
    int node = d.VertLines.Count() + 1;
    const TCladeState state = StateOf(collapsed, node);
    const bool drawn = state == TCladeState::Drawn;
    auto v = std::make_unique<TVertLine>();
    v->nBranches = last - first + 1;
    v->pBranches = TiVect(v->nBranches);
    for (int i = first; i <= last; ++i) {
        Ticoords end = s.MapPoint(r.xend[size_t(i)], r.ypos[size_t(i)]);
        Ticoords junction = s.MapPoint(level, r.ypos[size_t(i)]);
        if (drawn) d.treeLines.push_back({end, junction});
        if (collapsed) d.hiddenHoriz.push_back(!drawn);
        r.xend[size_t(i)] = level;
        auto h = std::make_unique<THorizLine>();
        h->x1 = junction.x;
        h->x2 = end.x;
        h->Y = junction.y;
        h->HTU = node;
        h->TU = r.id[size_t(i)];
        d.HorizLines.Add(std::move(h));
        int number = d.HorizLines.Count();
        if (r.id[size_t(i)] < 0) d.VertLines.Line(-r.id[size_t(i)]).HTU = number;
        v->pBranches.Puti(i - first + 1, number);
    }
    Ticoords top = s.MapPoint(level, r.ypos[size_t(first)]);
    Ticoords bottom = s.MapPoint(level, r.ypos[size_t(last)]);
    if (drawn) d.treeLines.push_back({top, bottom});
    if (collapsed) d.hiddenVert.push_back(state == TCladeState::Inside);
    v->X = top.x;
    v->y1 = top.y;
    v->y2 = bottom.y;
    d.VertLines.Add(std::move(v));
    r.ypos[size_t(last)] = (r.ypos[size_t(first)] + r.ypos[size_t(last)]) / 2;
    r.id[size_t(last)] = -node;
}
} // namespace

void AddLevelAxis(TDendrogram& d, const TTreeScale& s, int n) {
    d.axis = {s.MapPoint(0, n + 0.9), s.MapPoint(1, n + 0.9)};
    for (int t = 0; t <= 5; ++t) {
        Ticoords p = s.MapPoint(t / 5.0, n + 0.9);
        d.ticks.push_back({p, {p.x, p.y + 5}});
    }
}

namespace {
void AddTriangles(TDendrogram& d, const TTreeScale& s, const TCollapsedLayout& c) {
    for (int node : c.triangles) {
        const TVertLine& v = d.VertLines.Line(node);
        const Ticoords top = s.MapPoint(1, c.rowY(c.firstRow(node)));
        const Ticoords bottom = s.MapPoint(1, c.rowY(c.lastRow(node)));
        const TClade& clade = c.clades[size_t(node) - 1];
        AddTriangle(d, node, clade.last - clade.first + 1, {v.X, (v.y1 + v.y2) / 2}, top.x, top.y,
                    bottom.y);
    }
}
} // namespace

TDendrogram LayoutDendrogram(const TTree_mx& tree, const TTreeScale& scale,
                             const TCollapsedLayout* collapsed) {
    int n = tree.nOTUs();
    TDendrogram d;
    d.nRows = collapsed ? collapsed->nRows : n;
    AddLevelAxis(d, scale, d.nRows);
    Rows r = StartRows(tree, collapsed);
    AddLabels(d, scale, tree, r, collapsed);
    int last = ForEachJoin(
        r, n, [&](int first, int last) { JoinGroup(d, scale, r, first, last, collapsed); });
    double rootEnd = r.xend[size_t(last)];
    if (rootEnd > r.lev[size_t(n)]) {
        double y = r.ypos[size_t(last)];
        d.treeLines.push_back({scale.MapPoint(rootEnd, y), scale.MapPoint(0, y)});
    }
    if (collapsed) AddTriangles(d, scale, *collapsed);
    return d;
}

std::vector<TClade> DendrogramClades(const TTree_mx& tree) {
    const int n = tree.nOTUs();
    Rows r = StartRows(tree, nullptr);
    std::vector<TClade> clades;
    ForEachJoin(r, n, [&](int first, int last) {
        const int node = int(clades.size()) + 1;
        for (int i = first; i <= last; ++i)
            if (r.id[size_t(i)] < 0) clades[size_t(-r.id[size_t(i)]) - 1].parent = node;
        const int lastTip = r.id[size_t(last)] < 0 ? clades[size_t(-r.id[size_t(last)]) - 1].last
                                                   : r.lo[size_t(last)];
        clades.push_back({r.lo[size_t(first)], lastTip, 0});
        r.lo[size_t(last)] = r.lo[size_t(first)];
        r.id[size_t(last)] = -node;
    });
    return clades;
}

void AddTriangle(TDendrogram& d, int node, int tips, Ticoords apex, int baseX, int top,
                 int bottom) {
    TTriangle t{
        node, tips, apex, baseX, top, bottom, {{baseX, (top + bottom) / 2}, TriangleLabel(tips)}};
    d.treeLines.push_back({apex, {baseX, top}});
    d.treeLines.push_back({apex, {baseX, bottom}});
    d.treeLines.push_back({{baseX, top}, {baseX, bottom}});
    d.triangles.push_back(std::move(t));
}
