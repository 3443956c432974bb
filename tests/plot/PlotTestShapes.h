#pragma once
#include "core/Specimen.h"
#include "plot/draw/VisDrawing.h"

#include <QColor>

#include <vector>

// A kite of four landmarks around the origin: (-2, 0), (0, 1), (2, 0), (0, -1), with its
// centroid and bounds computed.
TSpecimen Kite();

// A visualization style whose drawing is easy to read back: a solid 5 x 3 grid (every grid pixel
// is drawn), not squared, 10-pixel margins.
TVisPlotStyle PlainVisStyle();

// True for a pixel that is mostly the grid's green (smoothed lines are blended with what is
// behind them).
bool Greenish(const QColor& c);

// The pixel columns and rows where the undeformed grid of `style` over the kite lies when drawn
// on width x height without a legend, from the layout's own box and scale.
struct TGridPixels {
    std::vector<int> columns, rows;
    int top = 0, bottom = 0, left = 0, right = 0;
};
TGridPixels KiteGridPixels(const TVisPlotStyle& style, int width, int height);
