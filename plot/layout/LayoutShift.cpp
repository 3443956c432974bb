/*
 * Moves a finished layout by adding whole pixels to each stored coordinate, so opposite shifts
 * cancel exactly. A new pixel field in the layout must be added here too, or it stays behind when
 * the window scrolls.
 */
#include "plot/layout/LayoutShift.h"

namespace {
void Shift(Ticoords& p, int dx, int dy) {
    p.x += dx;
    p.y += dy;
}
void Shift(TPixelLine& l, int dx, int dy) {
    Shift(l.from, dx, dy);
    Shift(l.to, dx, dy);
}
void Shift(TTreeLabel& l, int dx, int dy) {
    Shift(l.anchor, dx, dy);
}
// Picks the Shift overload by element type.
template <class List> void ShiftAll(List& list, int dx, int dy) {
    for (auto& item : list)
        Shift(item, dx, dy);
}
} // namespace

void ShiftDendrogram(TDendrogram& d, int dx, int dy) {
    Shift(d.axis, dx, dy);
    ShiftAll(d.ticks, dx, dy);
    ShiftAll(d.axisTexts, dx, dy);
    Shift(d.axisTitle, dx, dy);
    ShiftAll(d.labels, dx, dy);
    ShiftAll(d.treeLines, dx, dy);
    for (auto& h : d.HorizLines) {
        h->x1 += dx;
        h->x2 += dx;
        h->Y += dy;
    }
    for (auto& v : d.VertLines) {
        v->X += dx;
        v->y1 += dy;
        v->y2 += dy;
    }
    for (TTriangle& t : d.triangles) {
        Shift(t.apex, dx, dy);
        t.baseX += dx;
        t.top += dy;
        t.bottom += dy;
        Shift(t.label, dx, dy);
    }
}

// With the anchor at (100, 50), a text 40 wide and a radius of 4, the corner is (104, 42), or (56,
// 42) when flipped.
Ticoords LabelTopLeft(Ticoords anchor, int textWidth, int radius, bool flipped) {
    int x = flipped ? anchor.x - textWidth - radius : anchor.x + radius;
    return {x, anchor.y - 2 * radius};
}

void ShiftGraph(TGraphLayout& g, int dx, int dy) {
    ShiftDendrogram(g.d, dx, dy);
    // These two lists lie outside `d`, so ShiftDendrogram does not reach them.
    for (std::vector<TTreeLabel>* list : {&g.tipLabels, &g.htuNumbers})
        for (TTreeLabel& t : *list) {
            t.anchor.x += dx;
            t.anchor.y += dy;
        }
}
