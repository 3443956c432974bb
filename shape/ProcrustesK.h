#pragma once
#include <vector>

// Ordinary Procrustes superimposition of configurations of p landmarks in k dimensions (k = 2
// or 3). A configuration is a row-major p x k block, landmark-major (x1, y1, z1, x2, ...).
// Rotations are k x k, row-major, and act on points as rows: the point x turned by R is x R.
// Any other k, blocks of the wrong length and configurations whose landmarks all coincide raise
// ElmkException.

// Raises ElmkException unless k is 2 or 3 and the block holds p x k values.
void CheckConfigurationK(const std::vector<double>& X, int p, int k);

std::vector<double> CentroidK(const std::vector<double>& X, int p, int k);
std::vector<double> CentredK(const std::vector<double>& X, int p, int k);
double CentroidSizeK(const std::vector<double>& X, int p, int k);
// Centred and scaled to unit centroid size.
std::vector<double> NormalizedK(const std::vector<double>& X, int p, int k);
// Every point (row of k values) turned by R.
std::vector<double> RotatedK(const std::vector<double>& points, const std::vector<double>& R,
                             int k);
double DeterminantK(const std::vector<double>& R, int k);

// The rotation (det +1, never a reflection) that turns Y about its centroid best onto X about
// its centroid, in the least-squares sense: from the SVD U S V' of the cross-product Y'X, R =
// U V', or U diag(1, .., 1, -1) V' when U V' would reflect.
std::vector<double> OptimalRotationK(const std::vector<double>& Y, const std::vector<double>& X,
                                     int p, int k);

// The least-squares similarity (translation, rotation, scaling) of one configuration onto
// another: a point y goes to `to` + scale (y - `from`) rotation.
struct TProcrustesFitK {
    int k = 2;
    std::vector<double> from, to, rotation;
    double scale = 1;
    std::vector<double> apply(const std::vector<double>& points) const;
};
TProcrustesFitK ProcrustesFitK(const std::vector<double>& Y, const std::vector<double>& X, int p,
                               int k);
// Y fitted onto X by ProcrustesFitK.
std::vector<double> FitOntoK(const std::vector<double>& Y, const std::vector<double>& X, int p,
                             int k);

// A configuration in its principal-axes coordinates: centred, unit size, the i-th axis along
// the i-th largest spread. rotation (det +1) takes the normalized input to it; its diagonal is
// non-negative but for the last element, whose sign makes the determinant +1.
struct TPrincipalAxesK {
    std::vector<double> config;
    std::vector<double> rotation;
};
TPrincipalAxesK PrincipalAxesK(const std::vector<double>& X, int p, int k);

// The axes of a half turn. In 2-D only Z, the axis out of the plane, is a rotation.
enum class TAxis { X, Y, Z };
// The rotation by 180 degrees about the axis: +1 on the axis, -1 across it.
std::vector<double> HalfTurnK(TAxis axis, int k);
