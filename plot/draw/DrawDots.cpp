/*
 * Draws many equal circles by one of two routes, chosen by the number of points and the state of
 * the painter: a direct ellipse for each point, or one circle rendered once and copied.
 */
#include "plot/draw/DrawDots.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace {
// A plain painter on a raster device: no transformation, clipping or antialiasing that a copied
// image would not reproduce.
bool CopiesExactly(const QPainter& canvas) {
    return IsRasterCanvas(canvas) && canvas.transform().isIdentity() &&
           !canvas.testRenderHint(QPainter::Antialiasing) &&
           canvas.compositionMode() == QPainter::CompositionMode_SourceOver;
}
} // namespace

bool IsRasterCanvas(const QPainter& canvas) {
    const int type = canvas.device() ? canvas.device()->devType() : 0;
    return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

void DrawDots(QPainter& canvas, const QList<QPoint>& points, int radius, const QPen& pen,
              const QBrush& brush) {
    if (points.isEmpty() || radius <= 0) return;
    canvas.save();
    canvas.setPen(pen);
    canvas.setBrush(brush);
    // The check runs on the live painter, so its transformation and hints must be set before the
    // call.
    if (points.size() < 16 || !CopiesExactly(canvas)) {
        for (const QPoint& p : points)
            canvas.drawEllipse(p, radius, radius);
        canvas.restore();
        return;
    }
    // Leaves room for the outline: radius 3 with a pen 1 wide gives margin 5, an 11 x 11 image and
    // its centre at (5, 5).
    const int margin = radius + pen.width() + 1;
    QImage dot(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is copied.
        QPainter d(&dot);
        d.setPen(pen);
        d.setBrush(brush);
        d.drawEllipse(QPoint(margin, margin), radius, radius);
    }
    for (const QPoint& p : points)
        canvas.drawImage(p.x() - margin, p.y() - margin, dot);
    canvas.restore();
}
