#pragma once
#include "plot/TreeDrawing.h"

class TOptionsOrd;

// The settings of the tree and additive-tree plot options that their drawings read.
TTreePlotStyle TreePlotStyle(const TOptionsOrd& o);
