/*
 * Prepares projected 3D items for painting, with functions that keep no state between calls. The
 * depths give both a paint order and a range, and that range is handed back to get each item's
 * cue. FitView supplies the scale and offsets that TViewFit::pixel applies to a point.
 */
#include "plot/layout/Scene3d.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<int> DepthOrder(const std::vector<double>& depths) {
    std::vector<int> order(depths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return depths[size_t(a)] > depths[size_t(b)]; });
    return order;
}

TDepthRange DepthRange(const std::vector<double>& depths) {
    if (depths.empty()) return {};
    const auto [lo, hi] = std::minmax_element(depths.begin(), depths.end());
    return {*lo, *hi};
}

double DepthCue(double depth, const TDepthRange& range) {
    const double extent = range.farthest - range.nearest;
    // The negated comparison also catches a NaN extent before the division. In a range of 2 to 6,
    // depth 3 gives (6 - 3) / 4 = 0.75.
    if (!(extent > 0)) return 1;
    return std::clamp((range.farthest - depth) / extent, 0.0, 1.0);
}

double LambertIntensity(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& light) {
    const TVec3 n =
        Cross({b[0] - a[0], b[1] - a[1], b[2] - a[2]}, {c[0] - a[0], c[1] - a[1], c[2] - a[2]});
    const double lengths = std::sqrt(Dot(n, n) * Dot(light, light));
    if (!(lengths > 0)) return 0;
    return std::min(1.0, std::fabs(Dot(n, light)) / lengths);
}

TViewFit FitView(const std::vector<TProjected>& points, double width, double height,
                 double margin) {
    TViewFit fit;
    fit.offsetX = width / 2;
    fit.offsetY = height / 2;
    if (points.empty()) return fit;
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const TProjected& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double roomX = std::max(0.0, width - 2 * margin);
    const double roomY = std::max(0.0, height - 2 * margin);
    if (x1 > x0 && y1 > y0)
        fit.scale = std::min(roomX / (x1 - x0), roomY / (y1 - y0));
    else if (x1 > x0)
        fit.scale = roomX / (x1 - x0);
    else if (y1 > y0)
        fit.scale = roomY / (y1 - y0);
    // The middle of the box goes to the middle of the canvas; the y term is added because pixel()
    // subtracts y. A box of 0..4 by 0..2 on a 100 x 100 canvas with margin 10 gets scale min(20,
    // 40) = 20 and offsets 10 and 70, so its corners land on (10, 70) and (90, 30).
    fit.offsetX = width / 2 - fit.scale * (x0 + x1) / 2;
    fit.offsetY = height / 2 + fit.scale * (y0 + y1) / 2;
    return fit;
}
