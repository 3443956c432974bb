#include "plot/layout/VisGeometry.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/ThinPlateSpline.h"
#include "tree/HTUShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
std::int32_t pixel(double v) {
    if (!std::isfinite(v)) throw ElmkException("Invalid floating point operation");
    return nearest(v);
}

Ticoords mapped(const TVisScale& s, const TSpecimen& base, const Txy& W, double x, double y) {
    double fx = x, fy = y;
    SplineMap(base, &W, x, y, fx, fy);
    return s.MapDataPoint(fx, fy);
}
} // namespace

Ticoords TVisScale::MapDataPoint(double x, double y) const {
    return {pixel(FactX * (x - min_x)) + xMargin, pixel(FactY * (max_y - y)) + yMargin};
}

TVisScale SetIsotropicScale(double xmin, double ymin, double xmax, double ymax, int width,
                            int height, int xMargin, int yMargin) {
    TVisScale s;
    SetDataBox(s, xmin, ymin, xmax, ymax);
    s.xMargin = xMargin;
    s.yMargin = yMargin;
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

double VectorAngle(double dx, double dy) {
    constexpr double pi = std::numbers::pi;
    if (dx == 0) return dy > 0 ? pi / 2 : -pi / 2;
    if (dx > 0) return std::atan(dy / dx);
    if (dy == 0) return pi;
    return dy > 0 ? std::atan(dy / dx) + pi : std::atan(dy / dx) - pi;
}

TGridCounts GridCounts(double W, double H, int nX, int nY, bool square) {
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
        g.ny = std::max(2, nearest(H / g.dx) + 1);
        g.dy = g.dx;
    } else {
        g.ny = nX;
        g.dy = H / (nX - 1);
        g.nx = H > 0 ? std::max(2, nearest(W / g.dy) + 1) : 2;
        g.dx = g.dy;
    }
    return g;
}

std::vector<std::vector<Ticoords>> GridPolylines(const TVisScale& scale, const TSpecimen& base,
                                                 const Txy& W, double xmin, double ymin,
                                                 const TGridCounts& g) {
    std::vector<std::vector<Ticoords>> lines;
    double x = xmin;
    for (int i = 0; i < g.nx; ++i, x += g.dx) {
        std::vector<Ticoords>& line = lines.emplace_back();
        for (int j = 0; j < g.ny; ++j)
            line.push_back(mapped(scale, base, W, x, ymin + j * g.dy));
    }
    double y = ymin;
    for (int i = 0; i < g.ny; ++i, y += g.dy) {
        std::vector<Ticoords>& line = lines.emplace_back();
        for (int j = 0; j < g.nx; ++j)
            line.push_back(mapped(scale, base, W, xmin + j * g.dx, y));
    }
    return lines;
}

TArrowHead ArrowHead(int x1, int y1, int x2, int y2, double maxHead) {
    TArrowHead a;
    double dx = double(x2) - x1, dy = double(y2) - y1;
    double head = std::min(std::sqrt(dx * dx + dy * dy) / 4, maxHead);
    if (!(head > 3)) return a;
    const double pi = std::numbers::pi;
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
    RequireFinite(*v.base);
    RequireFinite(*v.T);
    v.base->Centroids();
    v.base->MinMax();
    v.T->Centroids();
    v.T->MinMax();
    SplineCoefficients(*v.base, *v.T, v.spline);
    if (pictureWidth > 0 && pictureHeight > 0) {
        v.xmin = v.ymin = 0;
        v.xmax = pictureWidth;
        v.ymax = pictureHeight;
    } else {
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
    v.base->Copy(RefOriginal ? *RefOriginal : RefSpecimen);
    v.T = std::make_unique<TSpecimen>(n, 2);
    WarpConsensus(RefSpecimen, coeffs, RefOriginal, RefRotation, *v.T);
    FinishVisShape(v, pictureWidth, pictureHeight);
    return v;
}
