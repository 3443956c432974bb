#pragma once
#include "tree/TreeMatrix.h"

// The levels of an ultrametric tree drawn at the two ends of the level axis: MinLevel at x = 0
// (the root side) and MaxLevel at x = 1 (the OTUs). Distances (type 5) run from the largest
// junction level down to 0; similarities (type 6) from the smallest junction level up to the
// largest.
struct TLevelRange {
    double MinLevel = 0;
    double MaxLevel = 0;
};

TLevelRange TreeLevelRange(const TTree_mx& tree);

// The x of a junction at `level`, clamped into 0 .. 1. When the range spans nothing (two OTUs of
// a similarity tree, every junction at one level) the junctions at MinLevel stand at 0 and any
// others, which can only lie beyond MaxLevel, at 1.
double NormalizedLevel(const TLevelRange& range, double level);
