/*
 * Measures how a spline stretches or shrinks area and cuts a grid into coloured-map patches that
 * carry this measure. HeatPatches maps the patch corners once into a shared table, then calls
 * LogAreaChange at each patch centre. HeatLimit afterwards reduces the patches to one bound for
 * the colour scale, passing over the folded ones.
 */
#include "plot/layout/SplineAreaChange.h"

#include "core/ElmkException.h"
#include "shape/ThinPlateSpline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
Tcoords mapData(const TSpecimen& base, const Txy& W, double x, double y) {
    double fx = x, fy = y;
    SplineMap(base, &W, x, y, fx, fy);
    return {fx, fy};
}
} // namespace

double LogAreaChange(const TSpecimen& base, const Txy& W, double x, double y, double h) {
    const Tcoords xp = mapData(base, W, x + h, y), xm = mapData(base, W, x - h, y);
    const Tcoords yp = mapData(base, W, x, y + h), ym = mapData(base, W, x, y - h);
    // a and c are the changes of mapped x and y per unit of x, b and d those per unit of y. h must
    // not be 0.
    const double a = (xp.x - xm.x) / (2 * h), c = (xp.y - xm.y) / (2 * h);
    const double b = (yp.x - ym.x) / (2 * h), d = (yp.y - ym.y) / (2 * h);
    const double det = a * d - b * c;
    // This test has to come first: a NaN determinant would otherwise pass the next one and be
    // reported as a fold.
    if (!std::isfinite(det)) throw ElmkException("Invalid floating point operation");
    if (!(det > 0)) return -std::numeric_limits<double>::infinity();
    return std::log(det);
}

std::vector<THeatPatch> HeatPatches(const TVisScale& scale, const TSpecimen& base, const Txy& W,
                                    double xmin, double ymin, const TGridCounts& g, int steps) {
    steps = std::max(1, steps);
    // g.nx grid lines enclose g.nx - 1 cells, so 5 lines and 3 steps give 12 patches across and 13
    // corners. A single line gives no patches.
    const int nx = (g.nx - 1) * steps, ny = (g.ny - 1) * steps;
    const double sx = g.dx / steps, sy = g.dy / steps;
    // The difference step follows the patch size, so it suits whatever units the data has.
    const double h = 1e-4 * std::max(sx, sy);
    // the mapped corners, row by row
    std::vector<Tcoords> at(size_t(nx + 1) * size_t(ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const Tcoords p = mapData(base, W, xmin + i * sx, ymin + j * sy);
            at[size_t(j) * size_t(nx + 1) + size_t(i)] = scale.MapDataPointF(p.x, p.y);
        }
    auto corner = [&](int i, int j) { return at[size_t(j) * size_t(nx + 1) + size_t(i)]; };
    std::vector<THeatPatch> patches;
    patches.reserve(size_t(nx) * size_t(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double cx = xmin + (i + 0.5) * sx, cy = ymin + (j + 0.5) * sy;
            const double change = LogAreaChange(base, W, cx, cy, h);
            // LogAreaChange throws on an invalid determinant, so a value that is not finite here
            // means a fold. It is stored as 0 with the flag set, which keeps infinity out of the
            // patches.
            const bool folded = !std::isfinite(change);
            patches.push_back(
                {{corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)},
                 folded ? 0.0 : change,
                 folded});
        }
    return patches;
}

double HeatLimit(const std::vector<THeatPatch>& patches, double floor) {
    double limit = floor;
    for (const THeatPatch& p : patches)
        if (!p.folded) limit = std::max(limit, std::abs(p.logChange));
    return limit;
}
