#include "plot/layout/CladeAt.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kReach = 4; // as FindSegment's
} // namespace

bool TriangleHolds(const TTriangle& t, int x, int y, int reach) {
    const int left = std::min(t.apex.x, t.baseX), right = std::max(t.apex.x, t.baseX);
    if (x < left - reach || x > right + reach) return false;
    // the share of the way from the apex to the base at x, and the triangle's rows there
    const double span = t.baseX - t.apex.x;
    const double share = span == 0 ? 1.0 : std::clamp((x - t.apex.x) / span, 0.0, 1.0);
    const double top = t.apex.y + (t.top - t.apex.y) * share;
    const double bottom = t.apex.y + (t.bottom - t.apex.y) * share;
    return y >= std::min(top, bottom) - reach && y <= std::max(top, bottom) + reach;
}

int CladeNodeAt(const TDendrogram& d, const TSegmentIndex& index, int x, int y) {
    for (const TTriangle& t : d.triangles)
        if (TriangleHolds(t, x, y, kReach)) return t.node;
    return FindNodeIndexed(index, d.VertLines, x, y);
}
