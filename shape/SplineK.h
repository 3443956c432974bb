#pragma once
#include <vector>

// The thin-plate spline between configurations of p points in k dimensions (k = 2 or 3), each
// a row-major p x k block of coordinates.

// The kernel of a squared distance: d ln d in 2-D (0 at 0), the distance in 3-D.
double SplineKernelK(double squaredDistance, int k);

// The bending energy matrix of the source (p x p, row-major): the leading block of the inverse
// of the spline matrix; the bending energy of a target Y is the sum over coordinates of
// Y_d' B Y_d. Coincident or collinear points raise ElmkException.
std::vector<double> BendingEnergyMatrix(const std::vector<double>& source, int p, int k);

// The q points (row-major q x k) mapped through the spline that takes the source onto the
// target (both p x k).
std::vector<double> SplineMapPoints(const std::vector<double>& source,
                                    const std::vector<double>& target, int p, int k,
                                    const std::vector<double>& points);
