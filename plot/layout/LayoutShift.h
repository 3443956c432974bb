#pragma once
#include "plot/layout/Dendrogram.h"
#include "plot/layout/GraphLayout.h"

// Every pixel of a layout moved by (dx, dy): the same as laying it out again with the margin
// moved right by dx and the scroll moved by -dy, so that a window keeps its layout across a
// pan or a scroll.
void ShiftDendrogram(TDendrogram& d, int dx, int dy);
void ShiftGraph(TGraphLayout& g, int dx, int dy);
