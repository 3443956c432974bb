#pragma once
#include "core/Specimen.h"

#include <vector>

// Configurations for the k-dimensional tests: row-major p x k blocks, landmark-major.

// Seven landmarks in 3-D, not on one plane, with no symmetry.
extern const std::vector<double> kSolid;

// The rotation (3 x 3, row-major, points as rows: x R) by `angle` about the axis (ax, ay, az).
std::vector<double> AxisRotation(double ax, double ay, double az, double angle);

// t + s X R for every point (row of k values) of X.
std::vector<double> Moved(const std::vector<double>& X, const std::vector<double>& R, double s,
                          const std::vector<double>& t, int k);

// X with every coordinate moved by `amount` times a fixed pseudo-random value in [-1, 1],
// different for each seed.
std::vector<double> Jittered(const std::vector<double>& X, double amount, int seed);

// n specimens (rows of X.size() values): X jittered, each turned, scaled and shifted.
std::vector<double> Sample3d(const std::vector<double>& X, int n, double jitter);

// Sum of squared differences.
double SquaredDistance(const std::vector<double>& a, const std::vector<double>& b);

// The landmarks of 2-D specimens as x1, y1, x2, ...: of one, and of a list one row each.
std::vector<double> PlanarCoords(const TSpecimen& s);
std::vector<double> PlanarRows(const TdataList& list);

// Element by element within tol (the sizes must agree).
void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tol);
