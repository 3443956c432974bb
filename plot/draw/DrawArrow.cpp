/*
 * Strokes the shaft and then the head with one pen, the head as a single open polyline from one
 * barb through the tip to the other.
 */
#include "plot/draw/DrawArrow.h"

#include "plot/layout/VisGeometry.h"

#include <QPainter>

void DrawArrow(QPainter& canvas, int width, TPenStyle style, TColor color, double maxHead, int x1,
               int y1, int x2, int y2) {
    canvas.setPen(PlotPen(color, width, style));
    canvas.drawLine(x1, y1, x2, y2);
    const TArrowHead head = ArrowHead(x1, y1, x2, y2, maxHead);
    if (!head.drawn) return;
    const QPoint stroke[] = {{head.left.x, head.left.y}, {x2, y2}, {head.right.x, head.right.y}};
    canvas.drawPolyline(stroke, 3);
}
