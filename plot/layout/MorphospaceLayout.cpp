/*
 * Fits the scores of OTUs and HTUs into a window and finds what lies under a click.
 * LayoutMorphospace builds a padded data box, derives one scale from it, and maps the points, then
 * the branches between them, then the ticks. HitMorphospace works on the resulting pixels, so its
 * radius means the same at every scale. Branches are stored in segment order, and TreePointPixel
 * uses a segment number directly as a position in that list.
 */
#include "plot/layout/MorphospaceLayout.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPadding = 0.05;
constexpr int kMostTicks = 8;

// Starts inside out, so the first point sets all four sides. A box that got no points keeps minX
// above maxX, which PaddedBox recognizes.
struct Box {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(const std::vector<double>& xs, const std::vector<double>& ys) {
        for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
            minX = std::min(minX, xs[i]);
            maxX = std::max(maxX, xs[i]);
            minY = std::min(minY, ys[i]);
            maxY = std::max(maxY, ys[i]);
        }
    }
};

// The box padded, each axis at least as wide as the other when it has no extent of its own.
Box PaddedBox(Box b) {
    if (!(b.minX <= b.maxX)) b = {0, 0, 0, 0};
    double w = b.maxX - b.minX, h = b.maxY - b.minY;
    // A single point gives a box 1 wide, padded to 1.1. A row of points 4 wide with no height
    // becomes 4 by 4, padded to 4.4 by 4.4. The extents must be positive because the scale divides
    // by them.
    if (w <= 0 && h <= 0) w = h = 1;
    if (w <= 0) w = h;
    if (h <= 0) h = w;
    const double cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
    w *= 1 + 2 * kPadding;
    h *= 1 + 2 * kPadding;
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

int Round(double v) {
    return int(std::lround(v));
}

std::vector<TSpaceTick> Ticks(double from, double to, double step, auto pixel) {
    std::vector<TSpaceTick> ticks;
    // Counting whole steps keeps rounding errors from adding up, and the small tolerance keeps a
    // tick that falls on an edge. From -0.23 to 1.1 in steps of 0.2 the ticks run from -0.2 to
    // 1.0.
    for (double k = std::ceil(from / step - 1e-9); k * step <= to + 1e-9 * step; k += 1) {
        const double v = k * step == 0 ? 0.0 : k * step; // no "-0"
        ticks.push_back({v, pixel(v)});
    }
    return ticks;
}

// The points must be mapped first, since the branch ends are copied from them. With an offset of
// 1, a TU of -3 names HTU row 4, while a positive TU is an OTU number counted from 1.
void AddBranches(TMorphospaceLayout& l, const TSpaceTree& tree) {
    if (!tree.branches) return;
    const auto htu = [&](int row) {
        if (row < 1 || std::size_t(row) > l.htus.size()) ThrowSubscript("Morphospace HTU", row);
        return l.htus[std::size_t(row - 1)];
    };
    for (int s = 1; s <= tree.branches->Count(); ++s) {
        const THorizLine& h = tree.branches->Line(s);
        Ticoords child;
        if (h.TU > 0) {
            if (std::size_t(h.TU) > l.otus.size()) ThrowSubscript("Morphospace OTU", h.TU);
            child = l.otus[std::size_t(h.TU - 1)];
        } else {
            child = htu(-h.TU + tree.htuOffset);
        }
        l.branches.push_back({s, htu(h.HTU + tree.htuOffset), child});
    }
}

double Distance2(Ticoords a, int x, int y) {
    const double dx = a.x - x, dy = a.y - y;
    return dx * dx + dy * dy;
}

// The proportion of the point of segment a-b nearest to (x, y), and its squared distance.
double NearestOnSegment(Ticoords a, Ticoords b, int x, int y, double& d2) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A branch of no length counts as its parent end. For a segment from (0, 0) to (10, 0) and the
    // pixel (4, 3), p is 0.4 and the squared distance 9.
    double p = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    // Beyond either end, the end itself is the nearest point.
    p = std::clamp(p, 0.0, 1.0);
    const double px = a.x + p * dx - x, py = a.y + p * dy - y;
    d2 = px * px + py * py;
    return p;
}

} // namespace

Ticoords TSpaceScale::map(double x, double y) const {
    return {Round((x - x0) * factor), Round((y0 - y) * factor)};
}

// Undoes `map` up to the rounding to whole pixels.
void TSpaceScale::unmap(int px, int py, double& x, double& y) const {
    x = x0 + px / factor;
    y = y0 - py / factor;
}

double NiceStep(double range, int most) {
    if (!(range > 0)) return 1;
    // The search starts at a power of ten no larger than range / most, so the first step that fits
    // is the smallest. For a range of 1.1 and at most 8 parts it starts at 0.1, which gives 11
    // parts, and settles on 0.2 with 5.5.
    double power = std::pow(10.0, std::floor(std::log10(range / most)));
    for (;;) {
        for (double m : {1.0, 2.0, 5.0})
            if (range / (m * power) <= most) return m * power;
        power *= 10;
    }
}

TMorphospaceLayout LayoutMorphospace(const TSpacePoints& points, const TSpaceTree& tree, int width,
                                     int height, const TSpaceMargins& margins) {
    Box data;
    data.add(points.otuX, points.otuY);
    data.add(points.htuX, points.htuY);
    const Box box = PaddedBox(data);
    TMorphospaceLayout l;
    // At least one pixel, so that a window smaller than its margins still gives a positive factor.
    const int areaW = std::max(1, width - margins.left - margins.right);
    const int areaH = std::max(1, height - margins.top - margins.bottom);
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    // The tighter axis decides. A 2 by 2 box in an area of 500 by 300 gets 150 pixels per unit and
    // a frame 300 wide, with 100 pixels free on either side.
    l.scale.factor = std::min(areaW / w, areaH / h);
    // centred in the area
    const double cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2;
    l.scale.x0 = cx - (margins.left + areaW / 2.0) / l.scale.factor;
    l.scale.y0 = cy + (margins.top + areaH / 2.0) / l.scale.factor;
    // The top of the frame is the largest y, as pixels count downwards.
    const Ticoords topLeft = l.scale.map(box.minX, box.maxY);
    const Ticoords bottomRight = l.scale.map(box.maxX, box.minY);
    l.left = topLeft.x;
    l.top = topLeft.y;
    l.right = bottomRight.x;
    l.bottom = bottomRight.y;
    for (std::size_t i = 0; i < points.otuX.size(); ++i)
        l.otus.push_back(l.scale.map(points.otuX[i], points.otuY[i]));
    for (std::size_t i = 0; i < points.htuX.size(); ++i)
        l.htus.push_back(l.scale.map(points.htuX[i], points.htuY[i]));
    AddBranches(l, tree);
    l.tickStep = NiceStep(std::max(w, h), kMostTicks);
    // A step of 0.2 needs 1 decimal, 0.05 needs 2, and 5 needs none. The tolerance guards against
    // a logarithm that falls just short of a whole number.
    l.tickDecimals = std::max(0, -int(std::floor(std::log10(l.tickStep) + 1e-9)));
    const TSpaceScale s = l.scale;
    l.xTicks = Ticks(box.minX, box.maxX, l.tickStep, [&s](double v) { return s.map(v, 0).x; });
    l.yTicks = Ticks(box.minY, box.maxY, l.tickStep, [&s](double v) { return s.map(0, v).y; });
    return l;
}

TSpaceHit HitMorphospace(const TMorphospaceLayout& layout, const TSpaceTree& tree, int x, int y,
                         int radius) {
    TSpaceHit hit;
    layout.scale.unmap(x, y, hit.x, hit.y);
    const double r2 = double(radius) * radius;
    // Distances stay squared, and `best` shrinks with each hit. Among HTUs at the same distance
    // the last one wins.
    double best = r2;
    for (std::size_t i = 0; i < layout.htus.size(); ++i)
        if (Distance2(layout.htus[i], x, y) <= best) {
            best = Distance2(layout.htus[i], x, y);
            hit.kind = TSpaceHit::Kind::Htu;
            hit.htuRow = int(i) + 1;
        }
    // An OTU replaces an HTU only when it is strictly nearer. If no HTU was hit, the first OTU may
    // lie exactly on the radius, and later ones must be nearer still.
    for (std::size_t i = 0; i < layout.otus.size(); ++i)
        if (Distance2(layout.otus[i], x, y) < best ||
            (hit.kind == TSpaceHit::Kind::Plane && Distance2(layout.otus[i], x, y) <= best)) {
            best = Distance2(layout.otus[i], x, y);
            hit.kind = TSpaceHit::Kind::Otu;
            hit.otu = int(i);
        }
    if (hit.kind == TSpaceHit::Kind::Htu) {
        const Ticoords p = layout.htus[std::size_t(hit.htuRow - 1)];
        hit.tree = {true, hit.htuRow, 0.0, p.x, p.y};
        return hit;
    }
    if (hit.kind == TSpaceHit::Kind::Otu) return hit;
    // Reached only when no point was hit, so a branch never hides the node at its end.
    double nearest = r2;
    for (const TSpaceBranch& b : layout.branches) {
        double d2 = 0;
        const double p = NearestOnSegment(b.from, b.to, x, y, d2);
        if (d2 > nearest) continue;
        nearest = d2;
        hit.kind = TSpaceHit::Kind::Branch;
        hit.tree = {false, b.segment, p, 0, 0};
    }
    if (hit.kind == TSpaceHit::Kind::Branch) {
        const Ticoords p = TreePointPixel(layout, tree, hit.tree);
        hit.tree.x = p.x;
        hit.tree.y = p.y;
    }
    return hit;
}

Ticoords TreePointPixel(const TMorphospaceLayout& layout, const TSpaceTree& /*tree*/,
                        const TTreePoint& p) {
    if (p.vertical) {
        const int row = p.number;
        if (row < 1 || std::size_t(row) > layout.htus.size()) ThrowSubscript("TreePointPixel", row);
        return layout.htus[std::size_t(row - 1)];
    }
    // Position number - 1 holds that segment because AddBranches adds one entry per segment, in
    // order.
    if (p.number < 1 || std::size_t(p.number) > layout.branches.size())
        ThrowSubscript("TreePointPixel", p.number);
    const TSpaceBranch& b = layout.branches[std::size_t(p.number - 1)];
    return {Round((1 - p.proportion) * b.from.x + p.proportion * b.to.x),
            Round((1 - p.proportion) * b.from.y + p.proportion * b.to.y)};
}
