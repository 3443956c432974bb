#pragma once
#include "comparative/AncestralVariance.h"
#include "comparative/TreeGls.h"

#include <vector>

// The 95% confidence region of one landmark of an HTU estimate: the landmark's k x k block of
// the rate matrix times the HTU's variance factor, the covariance of its estimated position.
std::vector<double> LandmarkCovariance(const TreeGls& gls, const AncestralStates& ancestors, int h,
                                       int landmark, int k);

// A 95% ellipse in the plane: centre, semi-axes and the angle of the major axis (radians, from
// the x axis towards the y axis). For a normal position of covariance S the ellipse is
// (x - c)' S^-1 (x - c) = chi-square(2 df, 0.95) = -2 ln 0.05.
struct Ellipse {
    double cx = 0, cy = 0;
    double major = 0, minor = 0;
    double angle = 0;
};
constexpr double kChiSquare2Df95 = 5.991464547107979;

// The ellipse of HTU h's landmark (1-based) of a two-dimensional configuration.
Ellipse ConfidenceEllipse(const TreeGls& gls, const AncestralStates& ancestors, int h,
                          int landmark);
