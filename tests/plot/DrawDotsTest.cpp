#include "plot/draw/DrawDots.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {
// Points over the whole canvas and beyond its edges, several on the same pixel.
QList<QPoint> ScatteredPoints(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-8, 108), y(-8, 88);
    QList<QPoint> points;
    for (int k = 0; k < n; ++k)
        points.append(QPoint(x(random), y(random)));
    points.append(points.first());
    return points;
}

QImage Drawn(const std::function<void(QPainter&)>& draw) {
    QImage im(100, 80, QImage::Format_RGB32);
    im.fill(QColor(230, 240, 250));
    QPainter p(&im);
    draw(p);
    return im;
}
} // namespace

// On an image the dots are copies of one drawn dot: the pixels are those of drawing every circle.
TEST(DrawDots, SamePixelsAsEveryCircleDrawn) {
    const struct {
        int radius, penWidth;
        bool filled;
    } cases[] = {{1, 1, false}, {3, 1, false}, {3, 1, true}, {5, 2, false}, {6, 1, true}};
    const QList<QPoint> points = ScatteredPoints(200, 7);
    for (const auto& c : cases) {
        const QPen pen(QColor(200, 0, 0), c.penWidth);
        const QBrush brush = c.filled ? QBrush(QColor(0, 0, 160)) : QBrush(Qt::NoBrush);
        const QImage expected = Drawn([&](QPainter& p) {
            p.setPen(pen);
            p.setBrush(brush);
            for (const QPoint& at : points)
                p.drawEllipse(at, c.radius, c.radius);
        });
        const QImage dots = Drawn([&](QPainter& p) { DrawDots(p, points, c.radius, pen, brush); });
        EXPECT_EQ(dots, expected) << "radius " << c.radius << ", pen " << c.penWidth
                                  << (c.filled ? ", filled" : "");
    }
}

// A vector device gets one circle per point; the painter's pen and brush are left as they were.
TEST(DrawDots, VectorDevicesGetEveryCircle) {
    QPicture picture;
    QPainter p(&picture);
    p.setPen(Qt::green);
    DrawDots(p, ScatteredPoints(40, 3), 3, QPen(Qt::red), QBrush(Qt::NoBrush));
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    p.end();
    QImage im(100, 80, QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter replay(&im);
    replay.drawPicture(0, 0, picture);
    replay.end();
    const QImage expected = [] {
        QImage e(100, 80, QImage::Format_RGB32);
        e.fill(Qt::white);
        QPainter q(&e);
        q.setPen(QPen(Qt::red));
        for (const QPoint& at : ScatteredPoints(40, 3))
            q.drawEllipse(at, 3, 3);
        return e;
    }();
    EXPECT_EQ(im, expected);
}
