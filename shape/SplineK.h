#pragma once
#include <vector>

// The thin-plate spline between configurations of p points in k dimensions (k = 2 or 3), each
// a row-major p x k block of coordinates.

// The kernel of a squared distance: r² ln r² in 2-D (0 at 0), -r in 3-D. These are the
// fundamental solutions of the biharmonic equation up to a positive factor: with them the
// bending energy is a positive semi-definite form (+r in 3-D would make it negative).
double SplineKernelK(double squaredDistance, int k);

// Raises ElmkException when the source cannot carry a spline: two points at one place
// ("Landmarks i and j are identical in position.", 1-based), or fewer than k + 1 points, or all
// on one line in 2-D ("Problem in computing bending energy matrix,\nco-linear landmarks?") or on
// one plane in 3-D ("... co-planar landmarks?"). The spline matrix is then singular.
void CheckSplineSourceK(const std::vector<double>& source, int p, int k);

// The (p + k + 1) square spline matrix L = [K P; P' 0] of the source (row-major): K the kernel
// of the distances between points, P the rows (1, x, y[, z]) of the points.
std::vector<double> SplineMatrixK(const std::vector<double>& source, int p, int k);

// L^-1 of a source that CheckSplineSourceK accepts (row-major, p + k + 1 square).
std::vector<double> SplineMatrixInverseK(const std::vector<double>& source, int p, int k);

// The bending energy matrix of the source (p x p, row-major): the leading block of L^-1; the
// bending energy of a target Y is the sum over coordinates of Y_d' B Y_d. It is positive
// semi-definite, with k + 1 zero eigenvalues: those of the affine maps.
std::vector<double> BendingEnergyMatrix(const std::vector<double>& source, int p, int k);

// The q points (row-major q x k) mapped through the spline that takes the source onto the
// target (both p x k).
std::vector<double> SplineMapPoints(const std::vector<double>& source,
                                    const std::vector<double>& target, int p, int k,
                                    const std::vector<double>& points);
