/*
 * Carries landmark covariances from the consensus frame into the drawing's frame and turns them
 * into 95% ellipses. The linear part of the frame map and the magnification are applied to each
 * covariance first; the result then either widens the drawing's box or becomes a pixel outline.
 * Both uses share that step, so box and outline agree when given the same frame and magnification.
 */
#include "plot/layout/VisEllipses.h"

#include "tree/HTUShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The images of the origin and the two unit points give the map's columns once the origin's image
// is subtracted, which removes the translation. If (0, 0) goes to (5, 2) and (1, 0) to (5, 3), the
// first column is (0, 1).
TLinearMap FrameLinearPart(const TSpecimen* original, const Tmatrix* rotation) {
    const Tcoords o = MapToReferenceFrame(0, 0, original, rotation);
    const Tcoords ex = MapToReferenceFrame(1, 0, original, rotation);
    const Tcoords ey = MapToReferenceFrame(0, 1, original, rotation);
    return {ex.x - o.x, ey.x - o.x, ex.y - o.y, ey.y - o.y};
}

namespace {
struct Carried {
    bool valid = false;
    double sxx = 0, sxy = 0, syy = 0;
};

// S' = m^2 A S A': the covariance in the drawing's frame, magnified with the change.
Carried carry(const std::vector<double>& cov, const TLinearMap& A, double magnification) {
    Carried c;
    // A block of the wrong size or with a value that is not finite leaves valid false, and the
    // callers skip it.
    if (cov.size() != 4) return c;
    for (double v : cov)
        if (!std::isfinite(v)) return c;
    const double as[4] = {A[0] * cov[0] + A[1] * cov[2], A[0] * cov[1] + A[1] * cov[3],
                          A[2] * cov[0] + A[3] * cov[2], A[2] * cov[1] + A[3] * cov[3]};
    // Variances grow with the square: a magnification of 3 multiplies them by 9 and the ellipse's
    // axes by 3.
    const double g = magnification * magnification;
    c.sxx = g * (as[0] * A[0] + as[1] * A[1]);
    c.sxy = g * (as[0] * A[2] + as[1] * A[3]);
    c.syy = g * (as[2] * A[2] + as[3] * A[3]);
    c.valid = true;
    return c;
}
} // namespace

TVisBox EllipsesBox(const TVisBox& box, const TSpecimen& T, const TLandmarkCovariances& cov,
                    const TLinearMap& frame, double magnification) {
    TVisBox b = box;
    // Landmarks without a covariance entry are passed over, as are entries beyond the last
    // landmark.
    const int n = std::min(T.nLM(), static_cast<int>(cov.size()));
    for (int i = 1; i <= n; ++i) {
        const Carried c = carry(cov[std::size_t(i - 1)], frame, magnification);
        // Rounding may leave a variance slightly below zero; the clamp keeps the square root from
        // giving NaN. A variance of 4 reaches about 4.9 units.
        if (!c.valid) continue;
        // an ellipse x' S^-1 x = q reaches sqrt(q S_xx) along x and sqrt(q S_yy) along y
        const double hx = std::sqrt(kEllipseChiSquare * std::max(c.sxx, 0.0));
        const double hy = std::sqrt(kEllipseChiSquare * std::max(c.syy, 0.0));
        const Tcoords p = T.GetXY(i);
        b.xmin = std::min(b.xmin, p.x - hx);
        b.xmax = std::max(b.xmax, p.x + hx);
        b.ymin = std::min(b.ymin, p.y - hy);
        b.ymax = std::max(b.ymax, p.y + hy);
    }
    return b;
}

std::vector<Tcoords> EllipseOutline(const TVisScale& scale, Tcoords centre,
                                    const std::vector<double>& cov, const TLinearMap& frame,
                                    double magnification, int points) {
    const Carried carried = carry(cov, frame, magnification);
    if (!carried.valid || points < 3) return {};
    const double sxx = carried.sxx, sxy = carried.sxy, syy = carried.syy;
    // its principal axes: a rotation by theta, semi-axes from the two eigenvalues
    const double mid = (sxx + syy) / 2, half = std::hypot((sxx - syy) / 2, sxy);
    // The eigenvalues are mid + half and mid - half, so a is the longer semi-axis. With sxx = 1,
    // syy = 4 and sxy = 0 they are 4 and 1, and theta is pi/2: the long axis lies along y.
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
