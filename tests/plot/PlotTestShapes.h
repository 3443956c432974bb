#pragma once
#include "core/Specimen.h"
#include "plot/draw/VisDrawing.h"

// A kite of four landmarks around the origin: (-2, 0), (0, 1), (2, 0), (0, -1), with its
// centroid and bounds computed.
TSpecimen Kite();

// A visualization style whose drawing is easy to read back: a solid 5 x 3 grid (every grid pixel
// is drawn), not squared, 10-pixel margins.
TVisPlotStyle PlainVisStyle();
