#pragma once
#include "core/Coords.h"
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"

#include <memory>

// What turns a row of partial-warp and uniform scores into a landmark configuration: the
// consensus with its spline, and the frame of the reference as read.
struct TShapeInputs {
    const TSpecimen* RefSpecimen = nullptr; // the consensus
    const Tmatrix* PrincipalWarps = nullptr;
    const Tmatrix* UniformBasis = nullptr; // may be null
    const Tmatrix* LInverse = nullptr;
    const TVect* BendingEnergies = nullptr;
    const TSpecimen* RefOriginal = nullptr; // may be null
    const Tmatrix* RefRotation = nullptr;   // 2 x 2, may be null
};

// A point of the consensus frame in the frame of the reference as read: rotated back by
// RefRotation, scaled by the reference's centroid size and moved to its centroid. Unchanged
// without RefOriginal.
Tcoords MapToReferenceFrame(double x, double y, const TSpecimen* RefOriginal,
                            const Tmatrix* RefRotation);

// Landmark i of target := landmark i of the consensus mapped through the spline W, in the frame
// of the reference.
void WarpConsensus(const TSpecimen& consensus, const Txy& W, const TSpecimen* RefOriginal,
                   const Tmatrix* RefRotation, TSpecimen& target);

// The HTU configurations: one specimen "Estimated node %d" per row m = 1 .. nHTUs of
// HTUWeightMatrix, warped from the consensus by the spline of that row's scores.
void BuildHTUList(const Tmatrix& HTUWeightMatrix, int nHTUs, const TShapeInputs& shapes,
                  std::unique_ptr<TdataList>& HTUList);
