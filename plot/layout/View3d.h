#pragma once
#include <array>
#include <vector>

// An orthographic view of 3-D points, without a canvas. The view's rotation takes data
// coordinates into view space: x to the right, y up, z toward the viewer. A projected point is
// its view x and y with its depth, the distance along the line of sight (larger is farther).

using TVec3 = std::array<double, 3>;
// A 3 x 3 matrix as its rows.
using TMat3 = std::array<TVec3, 3>;

double Dot(const TVec3& a, const TVec3& b);
TVec3 Cross(const TVec3& a, const TVec3& b);
// m v
TVec3 Apply(const TMat3& m, const TVec3& v);
// a b: b first, then a.
TMat3 Compose(const TMat3& a, const TMat3& b);
TMat3 IdentityRotation();

// The nearest rotation to a matrix that has drifted from one: the rows made orthonormal
// (Gram-Schmidt on the first two, the third their cross product, so the determinant is +1).
TMat3 Orthonormalized(const TMat3& m);

// A turn by `azimuth` degrees about the vertical axis, bringing the front (+z) to the right as
// it grows, then a tilt by `elevation` degrees about the horizontal axis, bringing the top (+y)
// toward the viewer, so that the view is from above. (0, 0) is the x-y view.
TMat3 AzElRotation(double azimuth, double elevation);

// The rotation of a drag on an arcball from (x0, y0) to (x1, y1), both in the unit disc of the
// view (x to the right, y up; points outside it are taken to its rim): the points lifted onto
// the unit sphere, the rotation about their cross product by twice the angle between them.
TMat3 ArcballRotation(double x0, double y0, double x1, double y1);

// The views along the data axes: x-y (x to the right, y up, seen from +z), x-z (x to the right,
// z up, seen from -y) and y-z (y to the right, z up, seen from +x).
enum class TStandardView { XY, XZ, YZ };
TMat3 StandardRotation(TStandardView view);

// The view of a configuration along its smallest principal axis: the axis of largest spread to
// the right, the second one up, the line of sight along the eigenvector of the smallest
// eigenvalue of the points' covariance. Each of the first two axes points where its largest
// component is positive. Fewer than two distinct points give the x-y view.
TMat3 PrincipalViewRotation(const std::vector<TVec3>& points);

struct TProjected {
    double x = 0, y = 0;
    double depth = 0;
};

// The rotation of a view, as the user turns it, and the projection through it.
class TView3d {
public:
    const TMat3& rotation() const { return rotation_; }
    void setRotation(const TMat3& r) { rotation_ = Orthonormalized(r); }
    void setAzEl(double azimuth, double elevation);
    // Turns the view by an arcball drag after its present rotation.
    void drag(double x0, double y0, double x1, double y1);
    void setStandard(TStandardView view);
    // The rotation reset() returns to (the x-y view unless set).
    void setHome(const TMat3& r) { home_ = Orthonormalized(r); }
    void reset() { rotation_ = home_; }

    TProjected project(const TVec3& p) const;

private:
    TMat3 rotation_ = IdentityRotation();
    TMat3 home_ = IdentityRotation();
};
