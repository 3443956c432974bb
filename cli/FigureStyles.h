#pragma once
#include "plot/TreeDrawing.h"
#include "plot/VisDrawing.h"

class TOptionsGrid;
class TOptionsOrd;

// The look of the batch's tree and shape figures, taken from the plot options of the tree
// plots and of the visualizations.
TTreePlotStyle TreeStyleOf(const TOptionsOrd& o);
TVisPlotStyle VisStyleOf(const TOptionsGrid& o);

// What a visualization figure shows, as the window shows it when it opens: the grid, points,
// arrows and fill of the options, the links when there are any and the picture when there is
// one.
TVisView VisViewOf(const TOptionsGrid& o, bool links);
