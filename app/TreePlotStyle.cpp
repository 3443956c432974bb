/*
 * Copies the options that the tree drawings read into a separate style; a field not copied here
 * keeps the style's own default.
 */
#include "app/TreePlotStyle.h"

#include "plot/PlotOptions.h"

TTreePlotStyle TreePlotStyle(const TOptionsOrd& o) {
    TTreePlotStyle s;
    s.xMargin = o.xMargin;
    s.yMargin = o.yMargin;
    s.radius = o.radius;
    s.BackgroundColor = o.BackgroundColor;
    s.AxesColor = o.AxesColor;
    s.AxesWidth = o.AxesWidth;
    s.TreeColor = o.TreeColor;
    s.TreeWidth = o.TreeWidth;
    s.LabelHeight = o.LabelHeight;
    s.VisPointColor = o.VisPointColor;
    return s;
}
