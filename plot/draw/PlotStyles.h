#pragma once
#include "plot/draw/TreeDrawing.h"
#include "plot/draw/VisDrawing.h"

class TOptionsGrid;
class TOptionsOrd;

// The settings of the tree and additive-tree plot options that their drawings read.
TTreePlotStyle TreePlotStyle(const TOptionsOrd& o);
// The settings of the visualization options that their drawings read.
TVisPlotStyle VisPlotStyle(const TOptionsGrid& o);

// What a visualization shows when it opens: the grid, points, arrows and fill of the options,
// the links when `links` is set and the picture when there is one.
TVisView VisPlotView(const TOptionsGrid& o, bool links);
