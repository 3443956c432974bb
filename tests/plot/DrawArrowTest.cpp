#include "plot/draw/DrawArrow.h"
#include "plot/layout/VisGeometry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;

TEST(VectorAngle, EveryQuadrantAndAxis) {
    const struct {
        double dx, dy, angle;
    } cases[] = {
        {0, 0, -pi / 2},       {0, 2, pi / 2},
        {0, -2, -pi / 2},      {3, 0, 0},
        {1, 1, pi / 4},        {1, -1, -pi / 4},
        {-1, 0, pi},           {-1, 1, 3 * pi / 4},
        {-1, -1, -3 * pi / 4}, {-2, 1e-300, pi - 5e-301},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(VectorAngle(c.dx, c.dy), c.angle, 1e-15) << c.dx << " " << c.dy;
}

struct Canvas {
    QImage image{200, 200, QImage::Format_RGB32};
    Canvas() { image.fill(Qt::white); }
    bool black(QPoint p) const { return image.pixelColor(p) == Qt::black; }
    int blackCount() const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += black({x, y});
        return n;
    }
};

// The two ends of the head: the unit vector from the tip back along the shaft, turned by pi/7
// either way and stretched to the head's length.
std::pair<QPoint, QPoint> HeadEnds(QPoint from, QPoint to, double head) {
    const double len = std::hypot(from.x() - to.x(), from.y() - to.y());
    const double ux = (from.x() - to.x()) / len, uy = (from.y() - to.y()) / len;
    auto turned = [&](double a) {
        return QPoint(to.x() + int(std::lround(head * (ux * std::cos(a) - uy * std::sin(a)))),
                      to.y() + int(std::lround(head * (ux * std::sin(a) + uy * std::cos(a)))));
    };
    return {turned(pi / 7), turned(-pi / 7)};
}

TEST(DrawArrow, TheHeadIsAQuarterOfTheLineCappedByMaxHead) {
    const struct {
        QPoint from, to;
        double maxHead, head;
    } cases[] = {
        {{20, 100}, {180, 100}, 30, 30}, // 160 long: capped
        {{50, 50}, {110, 130}, 30, 25},  // 100 long: a quarter
        {{50, 50}, {110, 130}, 10, 10},  // capped lower
        {{150, 170}, {30, 20}, 100, 48}, // up and left, 192 long
    };
    for (const auto& c : cases) {
        Canvas canvas;
        QPainter p(&canvas.image);
        DrawArrow(p, 1, TPenStyle::Solid, 0, c.maxHead, c.from.x(), c.from.y(), c.to.x(), c.to.y());
        p.end();
        const auto [a, b] = HeadEnds(c.from, c.to, c.head);
        EXPECT_TRUE(canvas.black(a)) << a.x() << "," << a.y();
        EXPECT_TRUE(canvas.black(b)) << b.x() << "," << b.y();
        EXPECT_TRUE(canvas.black(c.from));
        EXPECT_TRUE(canvas.black(c.to));
        // nothing beyond the head's ends
        const auto [a2, b2] = HeadEnds(c.from, c.to, c.head + 3);
        EXPECT_FALSE(canvas.black(a2));
        EXPECT_FALSE(canvas.black(b2));
    }
}

TEST(DrawArrow, NoHeadAtThreePixelsOrLess) {
    Canvas canvas;
    QPainter p(&canvas.image);
    DrawArrow(p, 1, TPenStyle::Solid, 0, 30, 10, 10, 22, 10); // 12 long: head 3
    p.end();
    EXPECT_EQ(canvas.blackCount(), 13); // the shaft alone

    Canvas longer;
    QPainter q(&longer.image);
    DrawArrow(q, 1, TPenStyle::Solid, 0, 30, 10, 10, 23, 10); // 13 long: head 3.25
    q.end();
    EXPECT_GT(longer.blackCount(), 14);
}

TEST(DrawArrow, ThePainterKeepsTheArrowsPen) {
    Canvas canvas;
    QPainter p(&canvas.image);
    DrawArrow(p, 3, TPenStyle::Dash, 32768, 30, 10, 10, 100, 100);
    EXPECT_EQ(p.pen().width(), 3);
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    EXPECT_EQ(p.pen().color(), QColor(0, 128, 0));
}

} // namespace
