/*
 * Draws a line and, at its second end, an open arrowhead made of one three-point polyline. Angles
 * are worked out with y pointing up, so the pixel difference in y is negated going in and the
 * sines are subtracted coming out.
 */
#include "plot/DrawArrow.h"

#include "core/NumberFormat.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

// The result lies in (-pi, pi]; a zero vector gives -pi/2.
double VectorAngle(double dx, double dy) {
    constexpr double pi = std::numbers::pi;
    if (dx == 0) return dy > 0 ? pi / 2 : -pi / 2;
    if (dx > 0) return std::atan(dy / dx);
    if (dy == 0) return pi;
    return dy > 0 ? std::atan(dy / dx) + pi : std::atan(dy / dx) - pi;
}

void DrawArrow(QPainter& canvas, int width, TPenStyle style, TColor color, double maxHead, int x1,
               int y1, int x2, int y2) {
    constexpr double pi = std::numbers::pi;
    canvas.setPen(PlotPen(color, width, style));
    canvas.drawLine(x1, y1, x2, y2);
    const double len = std::hypot(double(x2 - x1), double(y2 - y1));
    // With maxHead 8, a length of 40 gives 8; a length of 12 gives 3 and so no head.
    const double head = std::min(len / 4, maxHead);
    if (!(head > 3)) return;
    const double theta = VectorAngle(x2 - x1, -(y2 - y1)); // y pointing up
    auto reduced = [](double a) { return a > 2 * pi ? a - 2 * pi : a; };
    const double a1 = reduced(theta + pi + pi / 7);
    const double a2 = reduced(theta + pi - pi / 7);
    const QPoint stroke[] = {
        {x2 + nearest(head * std::cos(a1)), y2 - nearest(head * std::sin(a1))},
        {x2, y2},
        {x2 + nearest(head * std::cos(a2)), y2 - nearest(head * std::sin(a2))}};
    canvas.drawPolyline(stroke, 3);
}
