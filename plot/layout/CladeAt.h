#pragma once
#include "plot/layout/Dendrogram.h"
#include "plot/layout/SegmentIndex.h"

// The node a click at (x, y) names for collapsing or expanding its clade: the collapsed node
// whose triangle holds the point (or lies within FindSegment's reach of it), else the node whose
// vertical segment in `index` is within that reach; 0 for none.
int CladeNodeAt(const TDendrogram& d, const TSegmentIndex& index, int x, int y);

// Whether the triangle holds (x, y) or lies within `reach` pixels of it across or along.
bool TriangleHolds(const TTriangle& t, int x, int y, int reach);
