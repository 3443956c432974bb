#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"

#include <memory>

// Row k of scores (k = 1..n-3) := the x and y scores of X - C on principal warp k (column k of
// E). Nothing is computed when n < 4.
void PartialWarpScores(const TSpecimen& X, const TSpecimen& C, const Tmatrix& E, Txy& scores);

// target := C + the displacements of the scores s (x and y score of warp k at 2k-1 and 2k, then
// the two uniform scores when the 2n x 2 uniform vectors are given); then its centroid, size and
// bounds. target is created (n landmarks, 2-D) when empty.
void ShapeFromScores(const TSpecimen& C, const TVect& s, const Tmatrix& E, const Tmatrix* uniform,
                     std::unique_ptr<TSpecimen>& target);

// W (n + 3 rows, supplied by the caller) := the spline from the configuration whose L^-1 is
// LInverse onto T (n landmarks).
void SplineOntoShape(const TSpecimen& T, const Tmatrix& LInverse, Txy& W);

// W (n + 3 rows, supplied by the caller) := the spline that maps C onto ShapeFromScores(...).
void SplineFromScores(const TSpecimen& C, const TVect& s, const Tmatrix& E, const Tmatrix* uniform,
                      const Tmatrix& LInverse, Txy& W);
