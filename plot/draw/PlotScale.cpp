/*
 * Fits a data box to a canvas and maps points by the result; the working scale in the options
 * links the two, so SetIsotropicScale must run before MapDataPoint.
 */
#include "plot/draw/PlotScale.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "plot/layout/VisGeometry.h"
#include "plot/options/PlotOptions.h"

void SetIsotropicScale(TOptions& o, double xmin, double ymin, double xmax, double ymax, int width,
                       int height, TAspectBasis basis) {
    SetDataBox(o, xmin, ymin, xmax, ymax);
    // Written as negations so that a NaN range also counts as no extent.
    if (!(o.range_x > 0) && !(o.range_y > 0))
        throw ElmkException("The plot has no extent: all its points coincide");
    const double areaW = width - 2.0 * o.xMargin, areaH = height - 2.0 * o.yMargin;
    const bool whole = basis == TAspectBasis::WholeCanvas;
    o.FactX = o.FactY = IsotropicFactor(o.range_x, o.range_y, areaW, areaH, whole ? width : areaW,
                                        whole ? height : areaH);
}

QPoint MapDataPoint(const TOptions& o, double x, double y) {
    // With FactY 10, max_y 5 and yMargin 20, y = 3 maps to pixel 40.
    return QPoint(nearest(o.FactX * (x - o.min_x)) + o.xMargin,
                  nearest(o.FactY * (o.max_y - y)) + o.yMargin);
}
