#include "plot/layout/VisEllipses.h"

#include "tree/HTUShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TLinearMap FrameLinearPart(const TSpecimen* original, const Tmatrix* rotation) {
    const Tcoords o = MapToReferenceFrame(0, 0, original, rotation);
    const Tcoords ex = MapToReferenceFrame(1, 0, original, rotation);
    const Tcoords ey = MapToReferenceFrame(0, 1, original, rotation);
    return {ex.x - o.x, ey.x - o.x, ex.y - o.y, ey.y - o.y};
}

std::vector<Tcoords> EllipseOutline(const TVisScale& scale, Tcoords centre,
                                    const std::vector<double>& cov, const TLinearMap& frame,
                                    double magnification, int points) {
    if (cov.size() != 4 || points < 3) return {};
    for (double v : cov)
        if (!std::isfinite(v)) return {};
    // S' = m^2 A S A' in the drawing's frame
    const auto& A = frame;
    const double as[4] = {A[0] * cov[0] + A[1] * cov[2], A[0] * cov[1] + A[1] * cov[3],
                          A[2] * cov[0] + A[3] * cov[2], A[2] * cov[1] + A[3] * cov[3]};
    const double g = magnification * magnification;
    const double sxx = g * (as[0] * A[0] + as[1] * A[1]);
    const double sxy = g * (as[0] * A[2] + as[1] * A[3]);
    const double syy = g * (as[2] * A[2] + as[3] * A[3]);
    // its principal axes: a rotation by theta, semi-axes from the two eigenvalues
    const double mid = (sxx + syy) / 2, half = std::hypot((sxx - syy) / 2, sxy);
    const double a = std::sqrt(kEllipseChiSquare * std::max(mid + half, 0.0));
    const double b = std::sqrt(kEllipseChiSquare * std::max(mid - half, 0.0));
    const double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double c = std::cos(theta), s = std::sin(theta);
    const Tcoords middle = scale.MapDataPointF(centre.x, centre.y);
    std::vector<Tcoords> outline;
    outline.reserve(std::size_t(points));
    for (int i = 0; i < points; ++i) {
        const double t = 2 * std::numbers::pi * i / points;
        const double u = a * std::cos(t), w = b * std::sin(t);
        // data units to pixels: one factor for both axes, y downward on the canvas
        outline.push_back(
            {middle.x + scale.FactX * (c * u - s * w), middle.y - scale.FactY * (s * u + c * w)});
    }
    return outline;
}
