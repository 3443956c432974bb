#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"

#include <memory>
#include <string>

// F := Y0 fitted onto the reference R by translation, rotation and scaling (least squares, no
// reflection). The reference is taken about its stored centroid.
void LSFit(const Txy& Y0, const TSpecimen& R, Txy& F);
void LSFit(const Txy& Y0, const TSpecimen& R, std::unique_ptr<Txy>& F); // created when empty

// Rewrites the configuration in its principal-axes coordinates (centred, unit size), the first
// axis pointing right and the second up from it, or both turned by 180 degrees with Flip180;
// V := the 2 x 2 rotation (any previous V is released).
void AlignToPCA(TSpecimen& config, bool Flip180, std::unique_ptr<Tmatrix>& V);

// Turns a configuration by 180 degrees about the origin (its centroid and extent follow).
void TurnHalfway(TSpecimen& config);
// The 2 x 2 rotation by 180 degrees.
std::unique_ptr<Tmatrix> HalfTurn();

// Projections of the aligned specimens into the tangent space at T, in place.
void ProjectOrthogonal(TdataList& AlignedList, const TSpecimen& T);
void ProjectStereographic(TdataList& AlignedList, const TSpecimen& T);

std::string ScalingMethodText(int ScaleMethod);
std::string ProjectionMethodText(int ProjectionMethod);
