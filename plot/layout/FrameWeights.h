#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "plot/layout/TreeSegments.h"
#include "tree/HTUShapes.h"

// The partial-warp and uniform scores behind the tree plot's shapes: the OTUs' rows
// (WeightMatrix) and the HTUs' rows (HTUWeightMatrix), with what turns scores into a shape.
struct TTreeShapeInputs {
    const Tmatrix* WeightMatrix = nullptr;
    const Tmatrix* HTUWeightMatrix = nullptr;
    TShapeInputs shape; // the consensus, its spline and the reference frame
};

// How a branch names its nodes: the row of HTUWeightMatrix of a parent is h.HTU + offset, and a
// node child's row is -h.TU + offset. The tree plot names nodes by their rows (offset 0); the
// additive-tree plot by HTU number - 1, the root being 0 (offset 1).
constexpr int kTreePlotHTUOffset = 0;
constexpr int kGraphPlotHTUOffset = 1;

// The scores of a point: a node's row of HTUWeightMatrix, or on branch h at proportion p the mix
// (1 - p) x parent + p x child of the rows of its two ends. `scores` gets one entry per column.
void PointWeights(bool vertical, int number, double proportion, const THorizLines& horiz,
                  const TTreeShapeInputs& in, TVect& scores, int htuOffset = kTreePlotHTUOffset);

// W (nLM + 3 rows) := the spline from the consensus onto the shape of `scores`, built with the
// same uniform fields as the fit so that a node's shape is that HTU's estimate.
void ScoresToCoefficients(const TTreeShapeInputs& in, const TVect& scores, Txy& W);

// The spline that leaves the consensus as it is: zero weights, constant 0, x and y unchanged.
void IdentityCoefficients(Txy& W);

// T := the consensus landmarks carried by the spline W, in the frame of the reference as read
// (unchanged without one): the shape shown and written for a point of the tree.
void MappedShape(const TTreeShapeInputs& in, const Txy& W, TSpecimen& T);
