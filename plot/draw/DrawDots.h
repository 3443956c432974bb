#pragma once
#include <QList>
#include <QPoint>

class QBrush;
class QPainter;
class QPen;

// Circles of one radius, pen and brush at many points, as drawEllipse(point, radius, radius)
// draws each. On a raster device (an image, a pixmap, a window) one circle is drawn into a small
// image that is then copied to every point, which is many times faster for thousands of points
// and gives the same pixels; other devices (vector pictures, printers) get the circles.
// The canvas is an image, a pixmap or a window.
bool IsRasterCanvas(const QPainter& canvas);

void DrawDots(QPainter& canvas, const QList<QPoint>& points, int radius, const QPen& pen,
              const QBrush& brush);
