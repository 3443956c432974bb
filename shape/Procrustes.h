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

// Rewrites the configuration in its principal-axes coordinates (centred, unit size);
// V := the 2 x 2 rotation (any previous V is released).
void AlignToPCA(TSpecimen& config, bool Flip180, std::unique_ptr<Tmatrix>& V);

// Projections of the aligned specimens into the tangent space at T, in place.
void ProjectOrthogonal(TdataList& AlignedList, const TSpecimen& T);
void ProjectStereographic(TdataList& AlignedList, const TSpecimen& T);

std::string ScalingMethodText(int ScaleMethod);
std::string ProjectionMethodText(int ProjectionMethod);
