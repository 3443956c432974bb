#pragma once
#include "plot/draw/TreeDrawing.h"

class QPainter;

// The tip a search found: its name on a yellow box where its label is (drawn even where the
// labels are thinned out), framed in the marks' colour.
void PaintFoundTip(QPainter& canvas, const TTreePlotStyle& style, const TTreeLabel& tip,
                   bool flipped);
