/*
 * Fits a data rectangle into a canvas with one common factor for both axes, then maps data points
 * to pixels with it. SetIsotropicScale must run first, since MapDataPoint reads the minimum,
 * maximum and factors it stores.
 */
#include "plot/PlotScale.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "plot/PlotOptions.h"

#include <algorithm>

void SetIsotropicScale(TOptions& o, double xmin, double ymin, double xmax, double ymax, int width,
                       int height, TAspectBasis basis) {
    o.min_x = xmin;
    o.min_y = ymin;
    o.max_x = xmax;
    o.max_y = ymax;
    o.range_x = xmax - xmin;
    o.range_y = ymax - ymin;
    const bool hasX = o.range_x > 0, hasY = o.range_y > 0;
    if (!hasX && !hasY) throw ElmkException("The plot has no extent: all its points coincide");
    const double areaW = width - 2.0 * o.xMargin, areaH = height - 2.0 * o.yMargin;
    const double aspectW = basis == TAspectBasis::WholeCanvas ? width : areaW;
    const double aspectH = basis == TAspectBasis::WholeCanvas ? height : areaH;
    // range_y / range_x <= aspectH / aspectW, without dividing by a size that may be 0
    const bool useX = hasX && (!hasY || o.range_y * aspectW <= aspectH * o.range_x);
    const double f = useX ? areaW / o.range_x : areaH / o.range_y;
    // Margins wider than the canvas would give a negative factor and mirror the plot.
    o.FactX = o.FactY = std::max(0.0, f);
}

QPoint MapDataPoint(const TOptions& o, double x, double y) {
    return QPoint(nearest(o.FactX * (x - o.min_x)) + o.xMargin,
                  nearest(o.FactY * (o.max_y - y)) + o.yMargin);
}
