/*
 * Builds the rotations of an orthographic 3-D view and projects points through the one a view
 * holds. Rotations are matrices whose rows are the view's right, up and toward-viewer axes in data
 * coordinates, so applying one is three dot products. Angles, drags, standard views and principal
 * axes each yield such a matrix, which replaces the view's rotation or, for a drag, is composed
 * with it.
 */
#include "plot/layout/View3d.h"

#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/EigenSym.h"

#include <cmath>
#include <numbers>

namespace {

// A null vector comes back unchanged, which avoids a division by zero; callers then get a zero
// row, not a unit one.
TVec3 Normalized(const TVec3& v) {
    const double n = std::sqrt(Dot(v, v));
    return n > 0 ? TVec3{v[0] / n, v[1] / n, v[2] / n} : v;
}

// A point of the view's unit disc on the arcball: on the sphere above it, or on the rim.
TVec3 OnSphere(double x, double y) {
    // Both branches give a unit vector: (0.6, 0) is lifted to (0.6, 0, 0.8), while (3, 4) lies
    // outside and is pulled to (0.6, 0.8, 0).
    const double r2 = x * x + y * y;
    if (r2 <= 1) return {x, y, std::sqrt(1 - r2)};
    const double r = std::sqrt(r2);
    return {x / r, y / r, 0};
}

// The rotation of the unit quaternion (w, x, y, z).
TMat3 QuaternionRotation(double w, double x, double y, double z) {
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

// The axis with its largest component made positive.
TVec3 Oriented(const TVec3& v) {
    // An eigenvector's sign is arbitrary, so this fixes it: (0.1, -0.9, 0.4) becomes (-0.1, 0.9,
    // -0.4). On a tie in size the earlier component decides.
    size_t big = 0;
    for (size_t k = 1; k < 3; ++k)
        if (std::fabs(v[k]) > std::fabs(v[big])) big = k;
    return v[big] < 0 ? TVec3{-v[0], -v[1], -v[2]} : v;
}

} // namespace

double Dot(const TVec3& a, const TVec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TVec3 Cross(const TVec3& a, const TVec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

TVec3 Apply(const TMat3& m, const TVec3& v) {
    return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

TMat3 Compose(const TMat3& a, const TMat3& b) {
    TMat3 c{};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return c;
}

TMat3 IdentityRotation() {
    return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

// The first row keeps its direction and the second gives up its part along the first, so the order
// of the rows matters.
TMat3 Orthonormalized(const TMat3& m) {
    const TVec3 r0 = Normalized(m[0]);
    const double d = Dot(r0, m[1]);
    const TVec3 r1 = Normalized({m[1][0] - d * r0[0], m[1][1] - d * r0[1], m[1][2] - d * r0[2]});
    return {r0, r1, Cross(r0, r1)};
}

TMat3 AzElRotation(double azimuth, double elevation) {
    const double a = azimuth * std::numbers::pi / 180;
    const double e = elevation * std::numbers::pi / 180;
    const TMat3 turn = {{{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}};
    const TMat3 tilt = {{{1, 0, 0}, {0, std::cos(e), -std::sin(e)}, {0, std::sin(e), std::cos(e)}}};
    return Compose(tilt, turn);
}

TMat3 ArcballRotation(double x0, double y0, double x1, double y1) {
    const TVec3 p = OnSphere(x0, y0);
    const TVec3 q = OnSphere(x1, y1);
    // Shoemake's quaternion (p . q, p x q): unit, as p and q are.
    const TVec3 axis = Cross(p, q);
    // The scalar part p . q is the cosine of the full angle between the points, not of half of it,
    // hence the doubled turn. From (0, 0) to (0.6, 0) it is 0.8 with axis (0, 0.6, 0), which
    // carries the front (0, 0, 1) to (0.96, 0, 0.28).
    return Orthonormalized(QuaternionRotation(Dot(p, q), axis[0], axis[1], axis[2]));
}

TMat3 StandardRotation(TStandardView view) {
    switch (view) {
    case TStandardView::XZ:
        return {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    case TStandardView::YZ:
        return {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    default:
        return IdentityRotation();
    }
}

TMat3 PrincipalViewRotation(const std::vector<TVec3>& points) {
    if (points.size() < 2) return IdentityRotation();
    TVec3 mean{};
    for (const TVec3& p : points)
        for (size_t k = 0; k < 3; ++k)
            mean[k] += p[k] / double(points.size());
    // The sums are not divided by the number of points, since a common factor leaves the
    // eigenvectors as they are.
    Tmatrix cov("", Tkind::Rectangular, 3, 3);
    for (const TVec3& p : points)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                cov.at(i, j) += (p[size_t(i - 1)] - mean[size_t(i - 1)]) *
                                (p[size_t(j - 1)] - mean[size_t(j - 1)]);
    // A zero trace means that no point differs from the mean, so there are no axes to choose.
    if (cov.at(1, 1) + cov.at(2, 2) + cov.at(3, 3) == 0) return IdentityRotation();
    Tmatrix E("", Tkind::Rectangular, 3, 3);
    TVect d(3);
    EigenSym(3, cov, E, d);
    // Eigenvectors are read from the columns of E, and the view relies on the first two belonging
    // to the largest eigenvalues.
    const TVec3 right = Oriented({E.at(1, 1), E.at(2, 1), E.at(3, 1)});
    const TVec3 up = Oriented({E.at(1, 2), E.at(2, 2), E.at(3, 2)});
    // The line of sight comes from the cross product instead of the third eigenvector, so the
    // signs chosen above cannot produce a mirrored view.
    return Orthonormalized({right, up, Cross(right, up)});
}

void TView3d::setAzEl(double azimuth, double elevation) {
    rotation_ = AzElRotation(azimuth, elevation);
}

void TView3d::drag(double x0, double y0, double x1, double y1) {
    // The drag is given in view space, so its rotation goes on the left of the present one. Making
    // the product orthonormal each time keeps rounding from building up over many small drags.
    rotation_ = Orthonormalized(Compose(ArcballRotation(x0, y0, x1, y1), rotation_));
}

void TView3d::setStandard(TStandardView view) {
    rotation_ = StandardRotation(view);
}

TProjected TView3d::project(const TVec3& p) const {
    const TVec3 v = Apply(rotation_, p);
    // View z points toward the viewer and depth grows away from it, hence the sign.
    return {v[0], v[1], -v[2]};
}
