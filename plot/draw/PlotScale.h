#pragma once
#include <QPoint>

class TOptions;

// What the aspect of the data box is compared with when the isotropic scale chooses its factor:
// the plotting area inside the margins (the shape visualizations), or the whole canvas (the
// consensus plot).
enum class TAspectBasis { PlottingArea, WholeCanvas };

// Stores the data box in the options' working scale and sets one factor (pixels per data unit)
// for both axes: the x factor, (width - 2 xMargin) / range_x, when the box is no taller for its
// width than the canvas is, otherwise the y factor. A box without extent along one axis takes
// the other axis's factor; a box without any extent raises ElmkException. A canvas smaller than
// its margins gets the factor 0.
void SetIsotropicScale(TOptions& o, double xmin, double ymin, double xmax, double ymax, int width,
                       int height, TAspectBasis basis = TAspectBasis::PlottingArea);

// The pixel of a data point under the working scale; y grows upward in the data and downward on
// the canvas.
QPoint MapDataPoint(const TOptions& o, double x, double y);
