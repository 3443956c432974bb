#pragma once
#include "core/Coords.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "plot/layout/VisGeometry.h"

#include <array>
#include <vector>

// The confidence ellipses of a shape's landmarks as a visualization draws them.

// The covariance of each landmark's position in the consensus frame, one 2 x 2 block each, row
// by row (xx, xy, yx, yy).
using TLandmarkCovariances = std::vector<std::vector<double>>;

// A linear map of the plane, row by row: (x, y) -> (m[0] x + m[1] y, m[2] x + m[3] y).
using TLinearMap = std::array<double, 4>;

// The linear part of the map from the consensus frame into the frame of `original` (rotated back
// by `rotation`), as the shapes are carried there; the identity without `original`.
TLinearMap FrameLinearPart(const TSpecimen* original, const Tmatrix* rotation);

// chi-square with 2 degrees of freedom at 0.95: the squared Mahalanobis radius of a 95% ellipse.
constexpr double kEllipseChiSquare = 5.991464547107979;

// The box grown to hold the 95% ellipse of every landmark of T (T as drawn, magnified) that has
// a covariance, so that the drawing keeps them inside the canvas.
TVisBox EllipsesBox(const TVisBox& box, const TSpecimen& T, const TLandmarkCovariances& cov,
                    const TLinearMap& frame, double magnification);

// The outline, in unrounded pixels, of the 95% ellipse of a landmark drawn at `centre` (data
// units of the drawing) whose position has covariance `cov` in the consensus frame: the
// covariance carried into the drawing's frame by `frame`, grown by magnification^2 (the change
// from the base is drawn that many times, so is its uncertainty) and mapped by `scale`.
// `points` points, the first not repeated at the end; a covariance that is not a finite 2 x 2
// block gives none.
std::vector<Tcoords> EllipseOutline(const TVisScale& scale, Tcoords centre,
                                    const std::vector<double>& cov, const TLinearMap& frame,
                                    double magnification, int points = 72);
