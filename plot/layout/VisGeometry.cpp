/*
 * Computes a shape drawing's geometry, from the warped shape and its box to scale, grid lines and
 * arrowheads. A shape is built first, with its base, its target and the spline between them, and
 * may then be magnified. Boxes derived from it are widened for the grid, and a scale fitted to the
 * final box maps data to pixels. Grid lines pass through the spline before the scale, so they bend
 * with the shape.
 */
#include "plot/layout/VisGeometry.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "plot/layout/VisEllipses.h"
#include "shape/ThinPlateSpline.h"
#include "tree/HTUShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The check precedes the rounding, because NaN and infinity have no integer value.
std::int32_t pixel(double v) {
    if (!std::isfinite(v)) throw ElmkException("Invalid floating point operation");
    return nearest(v);
}

Tcoords mapped(const TVisScale& s, const TSpecimen& base, const Txy& W, double x, double y) {
    double fx = x, fy = y;
    SplineMap(base, &W, x, y, fx, fy);
    return s.MapDataPointF(fx, fy);
}

double checkedPixel(double v) {
    if (!std::isfinite(v)) throw ElmkException("Invalid floating point operation");
    return v;
}
} // namespace

Ticoords TVisScale::MapDataPoint(double x, double y) const {
    // The margins are added after rounding, so changing a margin shifts the whole drawing by whole
    // pixels without altering its form.
    return {pixel(FactX * (x - min_x)) + xMargin, pixel(FactY * (max_y - y)) + yMargin};
}

Tcoords TVisScale::MapDataPointF(double x, double y) const {
    return {checkedPixel(FactX * (x - min_x)) + xMargin,
            checkedPixel(FactY * (max_y - y)) + yMargin};
}

TVisScale SetIsotropicScale(double xmin, double ymin, double xmax, double ymax, int width,
                            int height, int xMargin, int yMargin) {
    TVisScale s;
    SetDataBox(s, xmin, ymin, xmax, ymax);
    s.xMargin = xMargin;
    s.yMargin = yMargin;
    // Written as negated comparisons so that a NaN range counts as no extent too. One positive
    // range is enough to go on.
    if (!(s.range_x > 0) && !(s.range_y > 0))
        throw ElmkException("The configuration has no extent to draw");
    const double w = width - 2.0 * xMargin, h = height - 2.0 * yMargin;
    s.FactX = s.FactY = IsotropicFactor(s.range_x, s.range_y, w, h, w, h);
    return s;
}

double IsotropicFactor(double range_x, double range_y, double areaW, double areaH, double aspectW,
                       double aspectH) {
    const bool hasX = range_x > 0, hasY = range_y > 0;
    // range_y / range_x <= aspectH / aspectW, without dividing by a size that may be 0
    const bool useX = hasX && (!hasY || range_y * aspectW <= aspectH * range_x);
    return std::max(0.0, useX ? areaW / range_x : areaH / range_y);
}

// atan covers just the right half plane, so vectors pointing left are moved by pi: (-1, 1) gives
// -pi/4 + pi = 3pi/4, and (-1, -1) gives pi/4 - pi = -3pi/4.
double VectorAngle(double dx, double dy) {
    constexpr double pi = std::numbers::pi;
    if (dx == 0) return dy > 0 ? pi / 2 : -pi / 2;
    if (dx > 0) return std::atan(dy / dx);
    if (dy == 0) return pi;
    return dy > 0 ? std::atan(dy / dx) + pi : std::atan(dy / dx) - pi;
}

TGridCounts GridCounts(double W, double H, int nX, int nY, bool square) {
    // At least two lines each way keep the divisors below from being zero.
    nX = std::max(nX, 2);
    nY = std::max(nY, 2);
    TGridCounts g;
    if (!square) {
        g.nx = nX;
        g.ny = nY;
        g.dx = W / (nX - 1);
        g.dy = H / (nY - 1);
    } else if (W > H) {
        g.nx = nX;
        g.dx = W / (nX - 1);
        // For W = 10, H = 4 and nX = 6 the step is 2, giving 3 lines along the other side. When H
        // is not a multiple of the step, the rounded count may end the grid short of the box or
        // beyond it; WholeCellBox prepares a box that avoids this.
        g.ny = std::max(2, nearest(H / g.dx) + 1);
        g.dy = g.dx;
    } else {
        g.ny = nX;
        g.dy = H / (nX - 1);
        // With W <= H, a zero H would make the step zero, so the division is guarded.
        g.nx = H > 0 ? std::max(2, nearest(W / g.dy) + 1) : 2;
        g.dx = g.dy;
    }
    return g;
}

std::vector<std::vector<Tcoords>> GridPolylines(const TVisScale& scale, const TSpecimen& base,
                                                const Txy& W, double xmin, double ymin,
                                                const TGridCounts& g, int steps) {
    steps = std::max(1, steps);
    std::vector<std::vector<Tcoords>> lines;
    // Neighbouring cells share their node, so a line has one point more than its pieces: with ny =
    // 3 and 4 steps, a line of constant x has 9 points, its nodes at j = 0, 4 and 8.
    const int nAlongX = (g.nx - 1) * steps, nAlongY = (g.ny - 1) * steps;
    for (int i = 0; i < g.nx; ++i) {
        const double x = xmin + i * g.dx;
        std::vector<Tcoords>& line = lines.emplace_back();
        for (int j = 0; j <= nAlongY; ++j)
            line.push_back(mapped(scale, base, W, x, ymin + j * g.dy / steps));
    }
    for (int i = 0; i < g.ny; ++i) {
        const double y = ymin + i * g.dy;
        std::vector<Tcoords>& line = lines.emplace_back();
        for (int j = 0; j <= nAlongX; ++j)
            line.push_back(mapped(scale, base, W, xmin + j * g.dx / steps, y));
    }
    return lines;
}

int GridSteps(double cellPixels, double maxPiece) {
    // Sizes that are zero, negative or NaN fall back to straight cell sides. Otherwise a 30-pixel
    // cell with pieces of 8 gives ceil(3.75) = 4.
    if (!(cellPixels > 0) || !(maxPiece > 0)) return 1;
    return std::clamp(int(std::ceil(cellPixels / maxPiece)), 1, 64);
}

TVisBox GridBox(const TVisShape& v, double share) {
    if (v.onPicture) return {v.xmin, v.ymin, v.xmax, v.ymax};
    TVisBox b{std::min(v.base->xMin(), v.T->xMin()), std::min(v.base->yMin(), v.T->yMin()),
              std::max(v.base->xMax(), v.T->xMax()), std::max(v.base->yMax(), v.T->yMax())};
    // The same amount is added on all sides, taken from the longer one: a 10 x 4 box with share
    // 0.1 grows by 1 each way.
    const double grow = share * std::max(b.xmax - b.xmin, b.ymax - b.ymin);
    return {b.xmin - grow, b.ymin - grow, b.xmax + grow, b.ymax + grow};
}

TVisBox WholeCellBox(const TVisBox& box, int nX) {
    const double W = box.xmax - box.xmin, H = box.ymax - box.ymin;
    const double cell = std::max(W, H) / (std::max(nX, 2) - 1);
    if (!(cell > 0)) return box;
    // a side that is already a whole number of cells, give or take rounding, stays as it is
    auto grown = [cell](double side) {
        // In a 10 x 5 box with nX = 6 the cell is 2, so the short side goes from 2.5 cells to 3
        // and gains 0.5 at each end. The 1e-9 stops a rounding excess from adding a cell, and a
        // side without extent still gets one cell, matching the two-line minimum of GridCounts.
        return (std::max(1.0, std::ceil(side / cell - 1e-9)) * cell - side) / 2;
    };
    TVisBox b = box;
    if (W >= H) {
        b.ymin -= grown(H);
        b.ymax += grown(H);
    } else {
        b.xmin -= grown(W);
        b.xmax += grown(W);
    }
    return b;
}

TVisBox BentGridBox(const TVisBox& box, const TSpecimen& base, const Txy& W, const TGridCounts& g,
                    int steps) {
    TVisScale identity; // data units as they are: x as is, y measured down from 0
    identity.max_y = 0;
    identity.FactX = 1;
    // With max_y = 0 the mapping computes -1 * (0 - y) = y, so GridPolylines returns data units
    // here.
    identity.FactY = -1;
    TVisBox b = box;
    // The grid starts at the corner of the box passed in, so the counts must have been made for
    // that same box.
    for (const auto& line : GridPolylines(identity, base, W, box.xmin, box.ymin, g, steps))
        for (Tcoords p : line) {
            b.xmin = std::min(b.xmin, p.x);
            b.xmax = std::max(b.xmax, p.x);
            b.ymin = std::min(b.ymin, p.y);
            b.ymax = std::max(b.ymax, p.y);
        }
    return b;
}

TVisScale CentredScale(const TVisBox& box, int left, int top, int width, int height, int margin) {
    TVisScale s =
        SetIsotropicScale(box.xmin, box.ymin, box.xmax, box.ymax, width, height, margin, margin);
    const double usedW = s.FactX * s.range_x, usedH = s.FactY * s.range_y;
    // The fit used the margins; now they are replaced by offsets that centre the drawing. A 1 x 1
    // box in 200 x 100 pixels with margin 10 gets factor 80, so the offsets are left + 60 and top
    // + 10.
    s.xMargin = left + nearest((width - usedW) / 2);
    s.yMargin = top + nearest((height - usedH) / 2);
    return s;
}

void MagnifyShape(TVisShape& v, double factor) {
    if (factor == 1) return;
    for (int i = 1; i <= v.base->nLM(); ++i) {
        const Tcoords b = v.base->GetXY(i), t = v.T->GetXY(i);
        // With factor 3, a landmark moved from 2 to 2.5 is placed at 3.5. T is overwritten, so
        // repeated calls multiply: 2 and then 2 again makes 4.
        v.T->PutXY(i, {b.x + factor * (t.x - b.x), b.y + factor * (t.y - b.y)});
    }
    v.T->Centroids();
    // GridBox reads these extremes, so they must follow the moved landmarks; the spline is
    // likewise remade from the new T.
    v.T->MinMax();
    v.spline.reset();
    SplineCoefficients(*v.base, *v.T, v.spline);
}

TArrowHead ArrowHead(int x1, int y1, int x2, int y2, double maxHead) {
    TArrowHead a;
    double dx = double(x2) - x1, dy = double(y2) - y1;
    // A shaft 40 pixels long gives a head of 10 unless maxHead is smaller; one of 12 gives 3 and
    // is left without a head.
    double head = std::min(std::sqrt(dx * dx + dy * dy) / 4, maxHead);
    if (!(head > 3)) return a;
    const double pi = std::numbers::pi;
    // Canvas y grows downward, so dy is negated for the angle and the sine is subtracted again
    // below. Adding pi turns the strokes back along the shaft from the tip.
    double theta = VectorAngle(dx, -dy);
    double a1 = theta + pi + pi / 7, a2 = theta + pi - pi / 7;
    if (a1 > 2 * pi) a1 -= 2 * pi;
    if (a2 > 2 * pi) a2 -= 2 * pi;
    a.drawn = true;
    a.left = {x2 + pixel(head * std::cos(a1)), y2 - pixel(head * std::sin(a1))};
    a.right = {x2 + pixel(head * std::cos(a2)), y2 - pixel(head * std::sin(a2))};
    return a;
}

namespace {
void RequireFinite(const TSpecimen& s) {
    for (int i = 1; i <= s.nLM(); ++i) {
        Tcoords p = s.GetXY(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw ElmkException("Invalid floating point operation");
    }
}
} // namespace

void FinishVisShape(TVisShape& v, int pictureWidth, int pictureHeight) {
    // Bad coordinates are rejected before the spline is solved, and MinMax runs before the box is
    // read from base.
    RequireFinite(*v.base);
    RequireFinite(*v.T);
    v.base->Centroids();
    v.base->MinMax();
    v.T->Centroids();
    v.T->MinMax();
    // This spline starts from base, unlike the coefficients given to BuildVisShape, which start
    // from the consensus.
    SplineCoefficients(*v.base, *v.T, v.spline);
    if (pictureWidth > 0 && pictureHeight > 0) {
        v.onPicture = true;
        v.xmin = v.ymin = 0;
        v.xmax = pictureWidth;
        v.ymax = pictureHeight;
    } else {
        v.onPicture = false;
        v.xmin = v.base->xMin();
        v.ymin = v.base->yMin();
        v.xmax = v.base->xMax();
        v.ymax = v.base->yMax();
    }
}

TVisShape BuildVisShape(const TSpecimen& RefSpecimen, const TSpecimen* RefOriginal,
                        const Tmatrix* RefRotation, const Txy& coeffs, int pictureWidth,
                        int pictureHeight) {
    const int n = RefSpecimen.nLM();
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(n, 2);
    // The base is copied, so the shape owns both configurations and later changes to it leave the
    // reference alone.
    v.base->Copy(RefOriginal ? *RefOriginal : RefSpecimen);
    v.T = std::make_unique<TSpecimen>(n, 2);
    WarpConsensus(RefSpecimen, coeffs, RefOriginal, RefRotation, *v.T);
    // Takes the same original and rotation as the warp above, so that covariances are carried into
    // the frame T is in.
    v.frame = FrameLinearPart(RefOriginal, RefRotation);
    FinishVisShape(v, pictureWidth, pictureHeight);
    return v;
}
