/*
 * Copies the plot options that the drawings need into plain style and view structs, so that
 * drawing code works from these values alone. Each function builds a fresh struct and returns it
 * by value, so a later change to the options shows only after the function is called again.
 */
#include "plot/draw/PlotStyles.h"

#include "plot/options/PlotOptions.h"

TTreePlotStyle TreePlotStyle(const TOptionsOrd& o) {
    // The style's Axis is not copied from the options; it keeps its default, numbered, until the
    // caller changes it.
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

TVisPlotStyle VisPlotStyle(const TOptionsGrid& o) {
    TVisPlotStyle s;
    s.xMargin = o.xMargin;
    s.yMargin = o.yMargin;
    s.radius = o.radius;
    s.PointWidth = o.PointWidth;
    s.PointColor = o.PointColor;
    s.PointFill = o.PointFill;
    s.LabelPoints = o.LabelPoints;
    s.LabelSize = o.LabelSize;
    s.LabelColor = o.LabelColor;
    s.BackgroundColor = o.BackgroundColor;
    s.ReferenceColor = o.ReferenceColor;
    s.CurveWidth = o.CurveWidth;
    // Pen styles travel as integer ordinals, which penStyle in VisDrawing.cpp turns into Qt pen
    // styles.
    s.CurveStyle = PenStyleOrdinal(o.CurveStyle);
    s.CurveColor = o.CurveColor;
    s.LinksColor = o.LinksColor;
    s.LinksWidth = o.LinksWidth;
    s.LinksStyle = PenStyleOrdinal(o.LinksStyle);
    s.GridWidth = o.GridWidth;
    s.GridColor = o.GridColor;
    s.GridStyle = PenStyleOrdinal(o.GridStyle);
    s.SquareGrid = o.SquareGrid;
    s.nX = o.nX;
    s.nY = o.nY;
    s.MaxArrowProp = o.MaxArrowProp;
    return s;
}

TVisView VisPlotView(const TOptionsGrid& o, bool links) {
    TVisView v;
    v.Grid = o.GridShow;
    v.TransformedShow = o.TransformedPointsShow;
    v.ReferenceShow = o.ReferenceShow;
    v.ReferenceFill = o.ReferenceFill;
    v.ReferenceArrow = o.ReferenceArrowShow;
    v.ShowLinks = links;
    // Safe to set without a picture, because DrawVisShape also tests that one exists.
    v.BackgroundImage = true;
    return v;
}
