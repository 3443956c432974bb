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

    void move(int from, int to) {
        key[size_t(to)] = key[size_t(from)];
        lev[size_t(to)] = lev[size_t(from)];
        xend[size_t(to)] = xend[size_t(from)];
        ypos[size_t(to)] = ypos[size_t(from)];
        id[size_t(to)] = id[size_t(from)];
    }
};

// Groups are found on the levels as read (signed so that joining comes first at larger keys),
// not on the clamped x, so that the groups and their order are those of the ultrametric fit
// whatever the clamping merges on screen.
Rows StartRows(const TTree_mx& tree) {
    int n = tree.nOTUs();
    size_t size = size_t(n) + 1;
    Rows r{std::vector<double>(size), std::vector<double>(size), std::vector<double>(size, 1.0),
           std::vector<double>(size), std::vector<int>(size)};
    TLevelRange range = TreeLevelRange(tree);
    double sign = tree.mx_type() == 5 ? -1.0 : 1.0;
    for (int k = 1; k <= n; ++k) {
        bool junction = k < n;
        r.key[size_t(k)] = junction ? sign * tree.getLi(k) : -std::numeric_limits<double>::max();
        r.lev[size_t(k)] = junction ? NormalizedLevel(range, tree.getLi(k)) : 0.0;
        r.ypos[size_t(k)] = n - k + 1;
        r.id[size_t(k)] = tree.getIi(k);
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

void AddLabels(TDendrogram& d, const TTreeScale& s, const TTree_mx& tree) {
    int n = tree.nOTUs();
    const TStringList* names = tree.RowLabel();
    for (int k = 1; k <= n; ++k) {
        int otu = tree.getIi(k);
        bool named = names && otu >= 1 && size_t(otu) <= names->size();
        std::string text = named ? (*names)[size_t(otu) - 1] : std::to_string(otu);
        Ticoords anchor = s.MapPoint(s.flipped ? s.max_x : 1.01, n - k + 1 + 0.125);
        d.labels.push_back({anchor, std::move(text)});
    }
}

// Draws the group's branches and its node, records their segments, and makes the group one row
// at position last.
void JoinGroup(TDendrogram& d, const TTreeScale& s, Rows& r, int first, int last) {
    double level = r.lev[size_t(first)];
    int node = d.VertLines.Count() + 1;
    auto v = std::make_unique<TVertLine>();
    v->nBranches = last - first + 1;
    v->pBranches = TiVect(v->nBranches);
    for (int i = first; i <= last; ++i) {
        Ticoords end = s.MapPoint(r.xend[size_t(i)], r.ypos[size_t(i)]);
        Ticoords junction = s.MapPoint(level, r.ypos[size_t(i)]);
        d.treeLines.push_back({end, junction});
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
    d.treeLines.push_back({top, bottom});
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

TDendrogram LayoutDendrogram(const TTree_mx& tree, const TTreeScale& scale) {
    int n = tree.nOTUs();
    TDendrogram d;
    AddLevelAxis(d, scale, n);
    AddLabels(d, scale, tree);
    Rows r = StartRows(tree);
    int start = 1, first = 1, last = n;
    while (start <= n - 1) {
        FindGroup(r, n, start, first, last);
        JoinGroup(d, scale, r, first, last);
        int shift = last - first;
        for (int k = first - 1; k >= start; --k)
            r.move(k, k + shift);
        start += shift;
    }
    double rootEnd = r.xend[size_t(last)];
    if (rootEnd > r.lev[size_t(n)]) {
        double y = r.ypos[size_t(last)];
        d.treeLines.push_back({scale.MapPoint(rootEnd, y), scale.MapPoint(0, y)});
    }
    return d;
}

Ticoords LabelTopLeft(Ticoords anchor, int textWidth, int radius, bool flipped) {
    int x = flipped ? anchor.x - textWidth - radius : anchor.x + radius;
    return {x, anchor.y - 2 * radius};
}
