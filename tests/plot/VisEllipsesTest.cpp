// The 95% confidence ellipses of a shape's landmarks in the deformation views: where their
// outlines lie, checked against the ellipse worked out here from the covariance by its eigen
// decomposition.
#include "plot/layout/VisEllipses.h"
#include "PlotTestPixels.h"
#include "PlotTestShapes.h"
#include "plot/draw/VisDrawing.h"
#include "plot/layout/VisGeometry.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
void Keep(const QImage& image, const char* name) {
    QByteArray dir = qgetenv("ARBOLIN_PLOT_PICTURES");
    if (!dir.isEmpty()) image.save(QString::fromUtf8(dir) + "/" + name);
}

// The covariance in the drawing's frame, m^2 A S A', by plain matrix products.
struct Sym {
    double xx, xy, yy;
};
Sym Carried(const std::vector<double>& s, const TLinearMap& a, double m) {
    double as[2][2], out[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            as[i][j] = a[size_t(2 * i)] * s[size_t(j)] + a[size_t(2 * i + 1)] * s[size_t(2 + j)];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            out[i][j] = m * m * (as[i][0] * a[size_t(2 * j)] + as[i][1] * a[size_t(2 * j + 1)]);
    return {out[0][0], out[0][1], out[1][1]};
}

// The eigen decomposition of a symmetric 2 x 2 matrix: the roots of its characteristic
// polynomial, the larger first, and the unit eigenvector of the larger.
struct Eigen {
    double large, small, ux, uy;
};
Eigen Decompose(Sym s) {
    const double tr = s.xx + s.yy, det = s.xx * s.yy - s.xy * s.xy;
    const double root = std::sqrt(std::max(tr * tr / 4 - det, 0.0));
    Eigen e{tr / 2 + root, tr / 2 - root, 1, 0};
    if (s.xy != 0) {
        const double n = std::hypot(s.xy, e.large - s.xx);
        e.ux = s.xy / n;
        e.uy = (e.large - s.xx) / n;
    } else if (s.yy > s.xx) {
        e.ux = 0;
        e.uy = 1;
    }
    return e;
}

// The point at parameter t of the 95% ellipse of s around (cx, cy), in data units.
Tcoords EllipsePoint(const Eigen& e, double cx, double cy, double t) {
    const double a = std::sqrt(5.991 * e.large) * std::cos(t);
    const double b = std::sqrt(5.991 * std::max(e.small, 0.0)) * std::sin(t);
    return {cx + a * e.ux - b * e.uy, cy + a * e.uy + b * e.ux};
}

TVisScale PlainScale() {
    TVisScale s;
    s.FactX = s.FactY = 40;
    s.min_x = -5;
    s.min_y = -5;
    s.xMargin = s.yMargin = 10;
    s.max_y = 5;
    s.range_y = 10;
    return s;
}

bool Green(QColor c) {
    return c.green() - c.red() > 60 && c.green() - c.blue() > 60;
}

// A green pixel within `r` pixels of (x, y).
bool GreenNear(const QImage& image, double x, double y, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
            if (image.rect().contains(px, py) && Green(image.pixelColor(px, py))) return true;
        }
    return false;
}

int CountGreen(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Green(image.pixelColor(x, y));
    return n;
}
} // namespace

TEST(VisEllipses, OutlineIsTheNinetyFivePercentEllipseOfTheCarriedCovariance) {
    struct Case {
        const char* name;
        std::vector<double> cov;
        TLinearMap frame;
        double magnification;
    };
    const double c = std::cos(0.6), s = std::sin(0.6);
    const Case cases[] = {
        {"diagonal", {0.04, 0, 0, 0.01}, {1, 0, 0, 1}, 1},
        {"correlated", {0.02, 0.015, 0.015, 0.03}, {1, 0, 0, 1}, 1},
        {"rotated and scaled frame", {0.02, 0.015, 0.015, 0.03}, {2 * c, -2 * s, 2 * s, 2 * c}, 1},
        {"magnified", {0.04, -0.01, -0.01, 0.01}, {1, 0, 0, 1}, 3},
        {"reflected frame", {0.04, 0.01, 0.01, 0.02}, {0, 1, 1, 0}, 2},
    };
    const TVisScale scale = PlainScale();
    const Tcoords centre{0.5, -1};
    for (const Case& k : cases) {
        const Sym S = Carried(k.cov, k.frame, k.magnification);
        const Eigen e = Decompose(S);
        const double det = S.xx * S.yy - S.xy * S.xy;
        const auto outline = EllipseOutline(scale, centre, k.cov, k.frame, k.magnification);
        ASSERT_EQ(outline.size(), 72u) << k.name;
        const Tcoords mid = scale.MapDataPointF(centre.x, centre.y);
        double reach = 0;
        for (Tcoords p : outline) {
            // back to data units around the centre: y grows upward in the data
            const double dx = (p.x - mid.x) / 40, dy = -(p.y - mid.y) / 40;
            const double q = (S.yy * dx * dx - 2 * S.xy * dx * dy + S.xx * dy * dy) / det;
            EXPECT_NEAR(q, 5.991, 0.01) << k.name;
            reach = std::max(reach, std::hypot(dx, dy));
        }
        // the farthest point lies a semi-major axis away (72 points: within cos(5 deg))
        EXPECT_NEAR(reach, std::sqrt(5.991 * e.large), 0.005 * std::sqrt(5.991 * e.large))
            << k.name;
    }
}

TEST(VisEllipses, NoOutlineForACovarianceThatIsNotAFiniteBlock) {
    const TVisScale scale = PlainScale();
    EXPECT_TRUE(EllipseOutline(scale, {0, 0}, {1, 0, 0}, {1, 0, 0, 1}, 1).empty());
    EXPECT_TRUE(EllipseOutline(scale, {0, 0}, {NAN, 0, 0, 1}, {1, 0, 0, 1}, 1).empty());
}

TEST(VisEllipses, DrawnAroundTheMagnifiedTargetLandmarksInTheirFrame) {
    // the kite with its top landmark moved up; covariances of two landmarks given
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(Kite());
    v.T = std::make_unique<TSpecimen>(Kite());
    v.T->PutXY(2, {0.1, 1.2});
    FinishVisShape(v, 0, 0);
    const double c = std::cos(0.5), s = std::sin(0.5);
    v.frame = {1.5 * c, -1.5 * s, 1.5 * s, 1.5 * c};
    const TLandmarkCovariances cov = {{0.01, 0.004, 0.004, 0.004}, {0.004, 0, 0, 0.012}};
    TVisPlotStyle style;
    style.PointColor = 0x00C000; // green
    style.PointWidth = 2;
    TVisView view;
    view.Grid = view.ReferenceShow = view.TransformedShow = view.ReferenceArrow = false;
    view.Legend = false;
    view.Magnification = 2;
    view.Ellipses = true;
    TVisLayers layers;
    layers.Ellipses = &cov;
    QImage image = Canvas(400, 300);
    TVisDrawn drawn;
    {
        QPainter painter(&image);
        drawn = DrawVisShape(painter, style, view, v, layers, Qt::white, 400, 300);
    }
    Keep(image, "vis-ellipses.png");
    const Tcoords centres[] = {{-2, 0}, {0.2, 1.4}}; // base + 2 (T - base)
    for (int i = 0; i < 2; ++i) {
        const Eigen e = Decompose(Carried(cov[size_t(i)], v.frame, 2));
        for (int j = 0; j < 36; ++j) {
            const Tcoords d =
                EllipsePoint(e, centres[i].x, centres[i].y, j * std::numbers::pi / 18);
            const Tcoords p = drawn.Scale.MapDataPointF(d.x, d.y);
            EXPECT_TRUE(GreenNear(image, p.x, p.y, 2)) << "landmark " << i + 1 << " point " << j;
        }
        // nothing at the centre: an outline, not a filled region
        const Tcoords m = drawn.Scale.MapDataPointF(centres[i].x, centres[i].y);
        EXPECT_FALSE(GreenNear(image, m.x, m.y, 1)) << "landmark " << i + 1;
    }
    // the landmarks without a covariance get none: no green near landmark 3 at (2, 0)
    const Tcoords third = drawn.Scale.MapDataPointF(2, 0);
    EXPECT_EQ(CountGreen(image, QRect(int(third.x) - 15, int(third.y) - 15, 31, 31)), 0);

    // unasked, they are not drawn
    view.Ellipses = false;
    QImage plain = Canvas(400, 300);
    {
        QPainter painter(&plain);
        DrawVisShape(painter, style, view, v, layers, Qt::white, 400, 300);
    }
    EXPECT_EQ(CountGreen(plain, plain.rect()), 0);
}

TEST(VisEllipses, LegendShowsTheEllipseMark) {
    TVisPlotStyle style;
    style.PointColor = 0x00C000;
    const TLandmarkCovariances cov(4, {0.001, 0, 0, 0.001});
    TVisView view;
    view.TransformedShow = view.ReferenceShow = false;
    view.Grid = false;
    TVisLayers layers;
    layers.Ellipses = &cov;
    int green[2] = {0, 0};
    for (bool on : {false, true}) {
        TVisShape v;
        v.base = std::make_unique<TSpecimen>(Kite());
        v.T = std::make_unique<TSpecimen>(Kite());
        FinishVisShape(v, 0, 0);
        view.Ellipses = on;
        QImage image = Canvas(300, 200);
        QPainter painter(&image);
        DrawVisShape(painter, style, view, v, layers, Qt::white, 300, 200);
        green[on] = CountGreen(image, QRect(0, 175, 300, 25));
        if (on) Keep(image, "vis-ellipses-legend.png");
    }
    EXPECT_EQ(green[0], 0);
    EXPECT_GT(green[1], 10);
}

TEST(VisEllipses, LargeEllipsesStayInsideTheCanvas) {
    // landmark 3's ellipse reaches some 5 units either side, far beyond the grid
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(Kite());
    v.T = std::make_unique<TSpecimen>(Kite());
    FinishVisShape(v, 0, 0);
    const TLandmarkCovariances cov = {{0, 0, 0, 0}, {0, 0, 0, 0}, {4, 0, 0, 1}};
    TVisPlotStyle style;
    style.PointColor = 0x00C000;
    TVisView view;
    view.Legend = false;
    view.Ellipses = true;
    TVisLayers layers;
    layers.Ellipses = &cov;
    QImage image = Canvas(400, 300);
    {
        QPainter painter(&image);
        DrawVisShape(painter, style, view, v, layers, Qt::white, 400, 300);
    }
    Keep(image, "vis-ellipses-large.png");
    EXPECT_EQ(CountGreen(image, QRect(0, 0, 400, 1)) + CountGreen(image, QRect(0, 299, 400, 1)) +
                  CountGreen(image, QRect(0, 0, 1, 300)) + CountGreen(image, QRect(399, 0, 1, 300)),
              0);
    // the ellipse is what fits the canvas: it comes within the margin of its left and right
    EXPECT_GT(CountGreen(image, QRect(0, 0, 15, 300)), 0);
    EXPECT_GT(CountGreen(image, QRect(385, 0, 15, 300)), 0);
}
