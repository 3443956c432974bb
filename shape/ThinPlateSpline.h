#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"

#include <memory>

// The thin-plate spline kernel U(d) = d.ln d of a squared distance d (0 for d = 0).
double SplineKernel(double d);

// L := the LU factors (with index) of the (n+3) x (n+3) thin-plate spline matrix of the source
// configuration. L is created as "L matrix" and the index with n + 3 entries when empty.
// Coincident landmarks raise "Landmarks %d and %d are identical in position."; a singular matrix
// (landmarks on one line) raises "Problem in computing bending energy matrix,\nco-linear
// landmarks?".
void BuildLMatrix(const TSpecimen& source, std::unique_ptr<Tmatrix>& L,
                  std::unique_ptr<TiVect>& index);

// result := L^-1 from the LU factors of BuildLMatrix for n landmarks; column a is the solution for
// the a-th unit vector. Created as "L inverse" when empty.
void InvertFromLU(int n, const Tmatrix& LU, std::unique_ptr<Tmatrix>& result, const TiVect& index);

// W (n + 3 rows: kernel weights, then constant, x and y factors) := the spline that maps S onto T.
void SplineCoefficients(const TSpecimen& S, const TSpecimen& T, std::unique_ptr<Txy>& W);

// (fx, fy) := the point (x, y) mapped through the spline W of source S; untouched when W is null.
void SplineMap(const TSpecimen& S, const Txy* W, double x, double y, double& fx, double& fy);

// The bounds of the mapped rectangle, from its corners and edge midpoints.
void SplineMapBounds(const TSpecimen& S, const Txy* W, double xMin, double yMin, double xMax,
                     double yMax, double& mxMin, double& myMin, double& mxMax, double& myMax);
