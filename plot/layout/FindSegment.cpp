/*
 * Finds the tree segment near a pixel and can put the found point back after the segments have
 * moved. FindSegment records the segment's number and a proportion along the branch; ResnapPoint
 * turns these back into a pixel, so both need the same proportion function.
 */
#include "plot/layout/FindSegment.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kTolerance = 5; // a hit lies less than this many pixels away

// The branch's ends may come in either order in x, while hitNode relies on y1 <= y2.
bool hitBranch(const THorizLine& h, int x, int y) {
    return std::abs(h.Y - y) < kTolerance && std::min(h.x1, h.x2) <= x && x <= std::max(h.x1, h.x2);
}

bool hitNode(const TVertLine& v, int x, int y) {
    return std::abs(v.X - x) < kTolerance && v.y1 <= y && y <= v.y2;
}
} // namespace

double LinearProportion(const THorizLine& h, int x) {
    double length = h.x2 - h.x1;
    return length == 0 ? 0.0 : (x - h.x1) / length;
}

double EasedProportion(const THorizLine& h, int x) {
    if (h.x2 == h.x1) return 1.0;
    double l = double(x - h.x1) / (h.x2 - h.x1);
    // Pixels beyond an end are clamped to it; in between, l = 0.75 gives 0.5625 / 0.625 = 0.9.
    if (l <= 0) return 0.0;
    if (l >= 1) return 1.0;
    return l * l / (l * l + (1 - l) * (1 - l));
}

bool FindSegment(const THorizLines& horiz, const TVertLines& vert, int x, int y, TTreePoint& hit,
                 TBranchProportion proportion) {
    for (int k = 1; k <= horiz.Count(); ++k) {
        const THorizLine& h = horiz.Line(k);
        if (!hitBranch(h, x, y)) continue;
        hit = {false, k, proportion(h, x), x, h.Y};
        return true;
    }
    for (int k = 1; k <= vert.Count(); ++k) {
        const TVertLine& v = vert.Line(k);
        if (!hitNode(v, x, y)) continue;
        hit = {true, k, 0.0, v.X, (v.y1 + v.y2) / 2};
        return true;
    }
    return false;
}

namespace {
int BranchPixel(const THorizLine& h, double p, TBranchProportion proportion) {
    const int step = h.x2 >= h.x1 ? 1 : -1;
    int best = h.x1;
    for (int x = h.x1; x != h.x2 + step; x += step)
        if (std::abs(proportion(h, x) - p) < std::abs(proportion(h, best) - p)) best = x;
    return best;
}
} // namespace

void ResnapPoint(TTreePoint& p, const THorizLines& horiz, const TVertLines& vert,
                 TBranchProportion proportion) {
    // Number 0, the default, names no segment, as they count from 1.
    if (p.number <= 0) return;
    if (p.vertical) {
        if (p.number > vert.Count()) return;
        const TVertLine& v = vert.Line(p.number);
        p.x = v.X;
        p.y = (v.y1 + v.y2) / 2;
    } else {
        if (p.number > horiz.Count()) return;
        const THorizLine& h = horiz.Line(p.number);
        p.x = BranchPixel(h, p.proportion, proportion);
        p.y = h.Y;
    }
}
