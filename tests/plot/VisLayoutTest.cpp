// The deformation views as figures: margins and centring, grid lines through the spline,
// magnification, the heat map of the change of area and the legend.
#include "PlotTestPixels.h"
#include "PlotTestShapes.h"
#include "core/ElmkException.h"
#include "plot/draw/ColourScale.h"
#include "plot/draw/VisDrawing.h"
#include "plot/layout/SplineAreaChange.h"
#include "plot/layout/VisGeometry.h"
#include "shape/ThinPlateSpline.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
void Keep(const QImage& image, const char* name) {
    QByteArray dir = qgetenv("ARBOLIN_PLOT_PICTURES");
    if (!dir.isEmpty()) image.save(QString::fromUtf8(dir) + "/" + name);
}

// A shape made by hand: the kite and the kite with each landmark moved by `move` (x, y pairs).
TVisShape KiteShape(const std::vector<Tcoords>& move) {
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(Kite());
    v.T = std::make_unique<TSpecimen>(Kite());
    for (int i = 1; i <= 4; ++i) {
        const Tcoords p = v.base->GetXY(i);
        v.T->PutXY(i, {p.x + move[size_t(i - 1)].x, p.y + move[size_t(i - 1)].y});
    }
    FinishVisShape(v, 0, 0);
    return v;
}

// A shape of five landmarks (the kite and its centre) and its image under `map`.
template <class Map> TVisShape MappedShape(Map map) {
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(5, 2);
    v.T = std::make_unique<TSpecimen>(5, 2);
    const Tcoords points[] = {{-2, 0}, {0, 1}, {2, 0}, {0, -1}, {0.3, 0.2}};
    for (int i = 1; i <= 5; ++i) {
        v.base->PutXY(i, points[i - 1]);
        v.T->PutXY(i, map(points[i - 1]));
    }
    FinishVisShape(v, 0, 0);
    return v;
}

QImage Draw(TVisShape& v, const TVisView& view, int width, int height) {
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    DrawVisShape(painter, TVisPlotStyle{}, view, v, TVisLayers{}, Qt::white, width, height);
    return image;
}

bool Dark(QColor c) {
    return qGray(c.rgb()) < 160;
}

// The box of every pixel that is not the background white.
QRect Inked(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

TEST(VisLayout, LandmarkAtTheEdgeLeavesNoDarkPixelOnTheBorder) {
    // the right landmark pushed far out, the top one up: both beyond the reference's box
    for (bool legend : {false, true}) {
        TVisShape v = KiteShape({{0, 0}, {0, 0.6}, {1.5, 0}, {0, 0}});
        TVisView view;
        view.Legend = legend;
        const QImage image = Draw(v, view, 240, 160);
        Keep(image, legend ? "vis-edge-legend.png" : "vis-edge.png");
        int dark = 0;
        for (int x = 0; x < 240; ++x)
            dark += Dark(image.pixelColor(x, 0)) + Dark(image.pixelColor(x, 159));
        for (int y = 0; y < 160; ++y)
            dark += Dark(image.pixelColor(0, y)) + Dark(image.pixelColor(239, y));
        EXPECT_EQ(dark, 0) << "legend " << legend;
    }
}

TEST(VisLayout, DrawingIsCentredAndTheGridReachesBeyondTheLandmarks) {
    TVisShape v = KiteShape({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    TVisView view;
    view.Legend = false;
    const QImage image = Draw(v, view, 300, 100);
    const QRect inked = Inked(image);
    // left and right, top and bottom gaps alike within the spread of a smoothed line
    EXPECT_LE(std::abs(inked.left() - (299 - inked.right())), 3)
        << inked.left() << " " << inked.right();
    EXPECT_LE(std::abs(inked.top() - (99 - inked.bottom())), 3);
    // The grid spans the box grown by 8 % of its 4-unit side, 4.64 x 2.64 units, made whole
    // cells of 4.64 / 9 units on its shorter side: 6 cells, 3.09 units, evenly on both ends. They
    // fit in 90 rows inside 5-pixel margins; the landmarks' circles (radius 3) lie inside the
    // grid on every side.
    const double cell = 4.64 / 9, f = 90 / (6 * cell);
    EXPECT_NEAR(inked.width(), 4.64 * f + 1, 2);
    EXPECT_NEAR(inked.height(), 6 * cell * f + 1, 2);
}

TEST(VisLayout, WholeCellBoxGrowsTheShorterSideEvenly) {
    struct Case {
        TVisBox box;
        int nX;
        TVisBox whole;
    } cases[] = {
        // 9 cells of 1 across; 2.5 rows become 3, a quarter cell added at each end
        {{0, 0, 9, 2.5}, 10, {0, -0.25, 9, 2.75}},
        // already whole: unchanged
        {{0, 0, 9, 3}, 10, {0, 0, 9, 3}},
        // taller than wide: the columns grow; a side short of one cell becomes one cell
        {{1, 0, 1.5, 4}, 5, {0.75, 0, 1.75, 4}},
        // a square keeps its box
        {{-1, -1, 1, 1}, 10, {-1, -1, 1, 1}},
        // a point has no cells to make
        {{2, 2, 2, 2}, 10, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const TVisBox b = WholeCellBox(c.box, c.nX);
        EXPECT_NEAR(b.xmin, c.whole.xmin, 1e-12);
        EXPECT_NEAR(b.ymin, c.whole.ymin, 1e-12);
        EXPECT_NEAR(b.xmax, c.whole.xmax, 1e-12);
        EXPECT_NEAR(b.ymax, c.whole.ymax, 1e-12);
        // the square grid over it has whole cells: its last line on the box's far side
        const TGridCounts g = GridCounts(b.xmax - b.xmin, b.ymax - b.ymin, c.nX, c.nX, true);
        if (b.xmax > b.xmin) {
            EXPECT_NEAR((g.nx - 1) * g.dx, b.xmax - b.xmin, 1e-9);
            EXPECT_NEAR((g.ny - 1) * g.dy, b.ymax - b.ymin, 1e-9);
        }
    }
}

TEST(VisLayout, GridLinesPassThroughTheSplineInsideEachCell) {
    // a bend: the centre landmark moved, the kite kept
    TVisShape v = MappedShape([](Tcoords p) { return p.x == 0.3 ? Tcoords{0.3, 0.7} : p; });
    TVisScale s = SetIsotropicScale(-2, -1, 2, 1, 400, 200, 0, 0);
    const TGridCounts g = GridCounts(4, 2, 5, 3, false);
    const int steps = 6;
    auto lines = GridPolylines(s, *v.base, *v.spline, -2, -1, g, steps);
    ASSERT_EQ(lines.size(), 8u);
    ASSERT_EQ(lines[2].size(), size_t(2 * steps + 1)); // the line x = 0, two cells up
    ASSERT_EQ(lines[5].size(), size_t(4 * steps + 1)); // the line y = -1, four cells across
    // every point is the spline's image of its place on the undeformed line
    for (int j = 0; j <= 2 * steps; ++j) {
        double fx = 0, fy = 0;
        SplineMap(*v.base, v.spline.get(), 0, -1 + j * 1.0 / steps, fx, fy);
        EXPECT_NEAR(lines[2][size_t(j)].x, s.FactX * (fx + 2), 1e-9);
        EXPECT_NEAR(lines[2][size_t(j)].y, s.FactY * (1 - fy), 1e-9);
    }
    // the bend inside a cell: the middle of the side (0, 0)..(1, 0) is off its chord
    const auto& y0 = lines[6];
    const Tcoords a = y0[size_t(2 * steps)], b = y0[size_t(3 * steps)];
    const Tcoords mid = y0[size_t(2 * steps + steps / 2)];
    EXPECT_GT(std::abs(mid.y - (a.y + b.y) / 2), 1.0);
}

TEST(VisLayout, GridStepsKeepPiecesShort) {
    struct Case {
        double cell, piece;
        int steps;
    } cases[] = {{40, 4, 10}, {41, 4, 11}, {3, 4, 1}, {0, 4, 1}, {1e6, 4, 64}, {40, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GridSteps(c.cell, c.piece), c.steps) << c.cell << " " << c.piece;
}

TEST(VisLayout, MagnificationMultipliesTheChangeFromTheBase) {
    TVisShape v = KiteShape({{0.1, 0}, {0, -0.05}, {0, 0}, {0.02, 0.03}});
    MagnifyShape(v, 3);
    const Tcoords expected[] = {{-1.7, 0}, {0, 0.85}, {2, 0}, {0.06, -0.91}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(v.T->GetXY(i).x, expected[i - 1].x, 1e-12);
        EXPECT_NEAR(v.T->GetXY(i).y, expected[i - 1].y, 1e-12);
        // the spline is made afresh: it carries each base landmark onto its magnified image
        double fx = 0, fy = 0;
        SplineMap(*v.base, v.spline.get(), v.base->GetXY(i).x, v.base->GetXY(i).y, fx, fy);
        EXPECT_NEAR(fx, expected[i - 1].x, 1e-9);
        EXPECT_NEAR(fy, expected[i - 1].y, 1e-9);
    }
}

TEST(VisLayout, MagnificationTextOfCaptionsAndLegends) {
    EXPECT_EQ(MagnificationText(1), QString());
    EXPECT_EQ(MagnificationText(3), QString("x3"));
    EXPECT_EQ(MagnificationText(2.5), QString("x2.5"));
    EXPECT_EQ(MagnificationText(10), QString("x10"));
}

TEST(SplineAreaChange, AffineMapsChangeAreaByTheirDeterminant) {
    struct Case {
        double a, b, c, d; // (x, y) -> (a x + b y, c x + d y)
    } cases[] = {{2, 0, 0, 1.5}, {1, 0, 0, 1}, {0.8, -0.6, 0.6, 0.8}, {1, 0.7, 0, 0.5}};
    for (const Case& k : cases) {
        TVisShape v = MappedShape([&k](Tcoords p) {
            return Tcoords{k.a * p.x + k.b * p.y + 3, k.c * p.x + k.d * p.y - 1};
        });
        const double expected = std::log(k.a * k.d - k.b * k.c);
        for (Tcoords at : {Tcoords{0, 0}, Tcoords{-1.5, 0.4}, Tcoords{3, 2}})
            EXPECT_NEAR(LogAreaChange(*v.base, *v.spline, at.x, at.y, 1e-4), expected, 1e-6)
                << k.a << " " << k.b << " " << k.c << " " << k.d;
    }
}

TEST(SplineAreaChange, BentSplineMatchesTheAreaOfASmallMappedSquare) {
    TVisShape v = MappedShape([](Tcoords p) { return p.x == 0.3 ? Tcoords{0.6, 0.1} : p; });
    // the shoelace area of the image of a square of side e, over e^2
    const double e = 1e-3;
    for (Tcoords c : {Tcoords{0.3, 0.2}, Tcoords{-1, 0.5}, Tcoords{1.2, -0.3}}) {
        const Tcoords corners[] = {{c.x - e / 2, c.y - e / 2},
                                   {c.x + e / 2, c.y - e / 2},
                                   {c.x + e / 2, c.y + e / 2},
                                   {c.x - e / 2, c.y + e / 2}};
        Tcoords image[4];
        for (int i = 0; i < 4; ++i)
            SplineMap(*v.base, v.spline.get(), corners[i].x, corners[i].y, image[i].x, image[i].y);
        double twice = 0;
        for (int i = 0; i < 4; ++i) {
            const Tcoords p = image[i], q = image[(i + 1) % 4];
            twice += p.x * q.y - q.x * p.y;
        }
        const double ratio = twice / 2 / (e * e);
        EXPECT_NEAR(LogAreaChange(*v.base, *v.spline, c.x, c.y, 1e-5), std::log(ratio), 1e-4);
    }
}

TEST(SplineAreaChange, MirroredPlaneIsFoldedAndLeftOutOfTheLimit) {
    TVisShape v = MappedShape([](Tcoords p) { return Tcoords{-p.x, p.y}; });
    EXPECT_TRUE(std::isinf(LogAreaChange(*v.base, *v.spline, 0, 0, 1e-4)));
    TVisScale s = SetIsotropicScale(-2, -1, 2, 1, 400, 200, 0, 0);
    auto patches = HeatPatches(s, *v.base, *v.spline, -2, -1, GridCounts(4, 2, 5, 3, false), 2);
    ASSERT_EQ(patches.size(), 32u); // 4 x 2 cells, each cut in 2 x 2
    for (const THeatPatch& p : patches)
        EXPECT_TRUE(p.folded);
    EXPECT_EQ(HeatLimit(patches, 0.05), 0.05);
}

TEST(SplineAreaChange, HeatMapShadesExpansionRedAndShrinkingBlue) {
    // the left half pulled in, the right half pushed out
    TVisShape v = MappedShape([](Tcoords p) {
        return p.x < 0 ? Tcoords{p.x * 0.7, p.y * 0.7} : Tcoords{p.x * 1.3, p.y * 1.3};
    });
    TVisView view;
    view.Grid = false;
    view.HeatMap = true;
    view.ReferenceShow = view.TransformedShow = view.ReferenceArrow = false;
    const QImage image = Draw(v, view, 300, 200);
    Keep(image, "vis-heat-map.png");
    // along the middle row: clearly blue in the left half, clearly red in the right half
    int blueLeft = 0, redRight = 0;
    for (int x = 0; x < 300; ++x) {
        const QColor c = image.pixelColor(x, 80);
        if (x < 150)
            blueLeft = std::max(blueLeft, c.blue() - c.red());
        else
            redRight = std::max(redRight, c.red() - c.blue());
    }
    EXPECT_GT(blueLeft, 30);
    EXPECT_GT(redRight, 80);
    // the legend holds the colour bar: both ends of the scale appear in the strip
    int blue = 0, red = 0;
    for (int y = 170; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c == DivergingColour(-1);
            red += c == DivergingColour(1);
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, 0);
}

TEST(VisLayout, LegendShowsTheMarksAndTheFactor) {
    TVisShape plain = KiteShape({{0, 0}, {0, 0.1}, {0, 0}, {0, 0}});
    TVisShape magnified = KiteShape({{0, 0}, {0, 0.1}, {0, 0}, {0, 0}});
    TVisView view;
    const QImage one = Draw(plain, view, 300, 200);
    view.Magnification = 3;
    const QImage three = Draw(magnified, view, 300, 200);
    Keep(three, "vis-legend-x3.png");
    const int strip = 200 - 30;
    // the same marks, and more text with the factor
    const QRect legend(0, strip, 300, 30);
    EXPECT_GT(CountDark(one, legend), 20);
    EXPECT_GT(CountDark(three, legend), CountDark(one, legend));
    // without the legend no strip is kept: the drawing is centred on the whole height
    view.Legend = false;
    TVisShape bare = KiteShape({{0, 0}, {0, 0.1}, {0, 0}, {0, 0}});
    const QRect inked = Inked(Draw(bare, view, 300, 200));
    EXPECT_LE(std::abs(inked.top() - (199 - inked.bottom())), 3);
}

TEST(ColourScale, EndsAndMiddleOfTheScales) {
    EXPECT_EQ(DivergingColour(-1), QColor(33, 102, 172));
    EXPECT_EQ(DivergingColour(0), QColor(247, 247, 247));
    EXPECT_EQ(DivergingColour(1), QColor(178, 24, 43));
    EXPECT_EQ(DivergingColour(-7), DivergingColour(-1));
    EXPECT_EQ(DivergingColour(0.25), QColor(246, 206, 189)); // halfway between white and 0.5
    EXPECT_EQ(SequentialColour(0), QColor(68, 1, 84));
    EXPECT_EQ(SequentialColour(1), QColor(253, 231, 37));
    int last = -1;
    for (int i = 0; i <= 20; ++i) {
        const int lightness = qGray(SequentialColour(i / 20.0).rgb());
        EXPECT_GT(lightness, last) << i;
        last = lightness;
    }
}
