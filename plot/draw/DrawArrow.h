#pragma once
#include "plot/options/PlotPens.h"

class QPainter;

// Draws a line from (x1, y1) to (x2, y2) with an open arrowhead at (x2, y2): two strokes at
// pi/7 on each side of the shaft, a quarter of the line long but at most maxHead pixels; no
// head when that length is 3 pixels or less. The painter keeps the arrow's pen afterwards.
void DrawArrow(QPainter& canvas, int width, TPenStyle style, TColor color, double maxHead, int x1,
               int y1, int x2, int y2);
