/*
 * Draws a small consensus configuration with two aligned specimens and checks the picture as
 * pixels, as SVG shapes and as metafile records. The fixture owns the data and options, and the
 * plot fetches the data through a callback, so a test changes a member and draws again to see the
 * effect. The scale persists between drawings, which is why the vector helpers ask for a rescale
 * first while the pixel helper leaves that to the test.
 */
#include "plot/draw/ConsensusPlot.h"
#include "EmfReader.h"
#include "SvgShapes.h"
#include "plot/devices/PictureFile.h"
#include "plot/draw/PrintBackground.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TSpecimen> Config(std::initializer_list<Tcoords> points) {
    auto s = std::make_unique<TSpecimen>(int(points.size()), 2);
    // Landmarks are numbered from 1, hence the increment before use.
    int i = 0;
    for (Tcoords p : points)
        s->PutXY(++i, p);
    return s;
}

// A triangle and two specimens near it, in the box x 0..2, y 0..1. On a canvas of 400 x 300 the
// factor is that of the width, 195, so the consensus lies at (5, 200), (395, 200), (200, 5).
class ConsensusPlotTest : public ::testing::Test {
protected:
    ConsensusPlotTest() {
        consensus = Config({{0, 0}, {2, 0}, {1, 1}});
        aligned.Add(Config({{0.1, 0.1}, {1.9, 0.1}, {1, 0.9}}));
        aligned.Add(Config({{0.05, 0}, {2, 0.05}, {0.9, 1}}));
        links = std::make_unique<Tmatrix>("Links", Tkind::Rectangular, 3, 2);
        const double pairs[3][2] = {{1, 2}, {2, 3}, {3, 9}}; // 9: no such landmark
        for (int k = 1; k <= 3; ++k)
            for (int j = 1; j <= 2; ++j)
                links->Putij(k, j, pairs[k - 1][j - 1]);
    }

    // Hands out raw pointers to the fixture's own members; after consensus.reset() the first one
    // is null, which the last test relies on.
    TConsensusData data() const { return {consensus.get(), &aligned, extent, links.get()}; }

    // Leaves NeedRescale as it is, unlike svg() and emf(), so that a test can observe whether an
    // earlier scale is kept.
    QImage image(int w = 400, int h = 300) {
        return DrawnImage(w, h, [this](QPainter& p, int width, int height) {
            plot.DrawConsensus(p, width, height);
        });
    }
    std::vector<SvgShape> svg(int w = 400, int h = 300) {
        // Without this the picture could keep the scale of an earlier drawing instead of following
        // w and h.
        plot.NeedRescale = true;
        const QByteArray bytes = VectorPicture(
            TPictureFormat::Svg, w, h,
            [this](QPainter& p, int width, int height) { plot.DrawConsensus(p, width, height); },
            {"Pintaro", "Scatter plot"});
        bool ok = false;
        auto shapes = SvgShapes(bytes, &ok);
        EXPECT_TRUE(ok);
        return shapes;
    }
    // Arrows are recognised by their colour, so a test that counts them must not give links the
    // same green.
    int arrows(const std::vector<SvgShape>& s) const {
        return CountShapes(s, "polyline", "#008000", 2);
    }
    EmfFile emf(int w = 400, int h = 300) {
        plot.NeedRescale = true;
        const EmfFile f = ReadEmf(VectorPicture(
            TPictureFormat::Emf, w, h,
            [this](QPainter& p, int width, int height) { plot.DrawConsensus(p, width, height); },
            {"Pintaro", "Scatter plot"}));
        EXPECT_TRUE(f.problems.empty());
        return f;
    }

    std::unique_ptr<TSpecimen> consensus;
    // Left, top, right and bottom of the data box: x 0..2, y 0..1.
    std::array<double, 4> extent{0, 1, 2, 0};
    TdataList aligned;
    std::unique_ptr<Tmatrix> links;
    std::unique_ptr<TOptionsConsen> options = std::make_unique<TOptionsConsen>("PlotConsensusOp");
    // Declared last because it is built from options, and members are initialised in the order of
    // their declaration.
    TConsensusPlot plot{options, [this] { return data(); }};
};

TEST_F(ConsensusPlotTest, FillsTheCanvasThenThePlottedAreaAndDrawsTheConsensus) {
    SetPrintBackground(QColor(200, 200, 200));
    const QImage im = image();
    // The margin is 5 pixels on each side: the factor is (400 - 10) / 2 = 195, and the height used
    // is 1 * 195 + 10 = 205. The pixel at y 250 therefore lies below the plotted area.
    EXPECT_EQ(plot.UsedWidth, 400);
    EXPECT_EQ(plot.UsedHeight, 205);
    EXPECT_EQ(options->FactX, 195);
    EXPECT_EQ(im.pixelColor(10, 250), QColor(200, 200, 200)); // outside the plotted area
    EXPECT_EQ(im.pixelColor(10, 100), QColor(Qt::white));
    for (QPoint g : {QPoint(5, 200), QPoint(395, 200), QPoint(200, 5)}) {
        EXPECT_EQ(im.pixelColor(g + QPoint(3, 0)), QColor(Qt::black)); // the circle
        EXPECT_EQ(im.pixelColor(g), QColor(Qt::white));                // not filled
    }
    // The background outlives this test, so white is put back for the tests that follow.
    SetPrintBackground(Qt::white);
}

TEST_F(ConsensusPlotTest, PointsVectorsRadiusAndArrowWidthDecideWhatIsDrawn) {
    const struct {
        bool points, vectors;
        int radius, arrowWidth;
        // Three landmarks give 3 consensus circles; two specimens add 2 * 3 = 6 more, 9 in all,
        // and likewise 6 arrows.
        int circles, arrows;
    } cases[] = {
        {false, false, 3, 1, 3, 0}, // neither: the consensus alone
        {true, false, 3, 1, 9, 0},  {false, true, 3, 1, 3, 6}, {true, true, 3, 1, 9, 6},
        {true, true, 0, 1, 0, 6}, // radius 0: no points at all, arrows still
        {true, true, 3, 0, 9, 0}, // arrow width 0: no arrows
    };
    for (const auto& c : cases) {
        plot.Points = c.points;
        plot.Vectors = c.vectors;
        options->radius = c.radius;
        options->ArrowWidth = c.arrowWidth;
        const auto shapes = svg();
        const std::string what = std::to_string(c.points) + std::to_string(c.vectors) +
                                 std::to_string(c.radius) + std::to_string(c.arrowWidth);
        // Both element names are added up, so the count holds whichever of them a circle is
        // written as.
        EXPECT_EQ(CountShapes(shapes, "circle") + CountShapes(shapes, "ellipse"), c.circles)
            << what;
        EXPECT_EQ(arrows(shapes), c.arrows) << what;
        // the metafile holds the same: an ellipse per point, a line per arrow
        const EmfFile f = emf();
        EXPECT_EQ(int(f.count(emr::Ellipse)), c.circles) << what;
        // Links are not switched on here, so the arrows alone account for the line records.
        EXPECT_EQ(int(f.count(emr::LineTo)), c.arrows) << what;
    }
}

TEST_F(ConsensusPlotTest, LabelsAreWrittenAlsoWithoutPoints) {
    options->LabelPoints = true;
    options->radius = 0;
    const auto shapes = svg();
    ASSERT_EQ(CountShapes(shapes, "text"), 3);
    QStringList texts;
    for (const SvgShape& s : shapes)
        if (s.element == "text") texts << s.text;
    EXPECT_EQ(texts, QStringList({"1", "2", "3"}));
}

TEST_F(ConsensusPlotTest, SpecimenPointsAreFilledWhenTheConsensusPointsAreNot) {
    plot.Points = true;
    // landmark 3: consensus at (200, 5), the first specimen at (200, 25)
    QImage im = image();
    // The first specimen's landmark 3 is (1, 0.9), so y is 200 - 0.9 * 195 = 24.5, drawn at 25.
    // The second specimen's lies about 20 pixels to the left and does not cover the consensus
    // point.
    EXPECT_EQ(im.pixelColor(200, 5), QColor(Qt::white));
    EXPECT_EQ(im.pixelColor(200, 25), QColor(Qt::black));
    options->PointFill = true;
    // Colours are integers with red in the lowest byte, so 255 is pure red.
    options->PointColor = 255;
    im = image();
    EXPECT_EQ(im.pixelColor(200, 5), QColor(Qt::red));
    EXPECT_EQ(im.pixelColor(200, 25), QColor(Qt::white));
}

TEST_F(ConsensusPlotTest, LinksJoinConsensusLandmarksAndSkipMissingOnes) {
    options->LinksColor = 16711680; // blue
    EXPECT_EQ(CountShapes(svg(), "polyline", "#0000ff"), 0);
    plot.Links = true;
    // Of the three link rows, 1-2 and 2-3 are drawn; 3-9 is skipped because there is no landmark
    // 9.
    EXPECT_EQ(CountShapes(svg(), "polyline", "#0000ff", 2), 2);
}

TEST_F(ConsensusPlotTest, TheScaleIsKeptUntilARescaleIsAsked) {
    image();
    plot.NeedRescale = false;
    // A smaller canvas alone does not change the scale, so the width used stays 400.
    image(200, 100);
    EXPECT_EQ(plot.UsedWidth, 400);
    plot.NeedRescale = true;
    image(200, 100);
    // 100 / 200 >= 1 / 2: the width's factor 95
    EXPECT_EQ(plot.UsedWidth, 200);
    // The factor is (200 - 10) / 2 = 95, so the height used is 1 * 95 + 10 = 105.
    EXPECT_EQ(plot.UsedHeight, 105);
    EXPECT_FALSE(plot.NeedRescale);
    // a new consensus with another data box is scaled to it at once
    extent = {0, 2, 2, 0};
    image(200, 100);
    EXPECT_EQ(options->FactX, 45);
    EXPECT_EQ(plot.UsedWidth, 100);
}

TEST_F(ConsensusPlotTest, NothingIsDrawnWithoutAConsensusOrForSpecimensOfOtherData) {
    aligned.Add(Config({{0, 0}, {1, 0}, {1, 1}, {0, 1}})); // four landmarks
    plot.Points = true;
    // Still 3 + 6 circles: the specimen with four landmarks is left out as a whole, not drawn for
    // its first three.
    EXPECT_EQ(CountShapes(svg(), "circle"), 9);
    consensus.reset();
    QImage im(50, 40, QImage::Format_RGB32);
    im.fill(Qt::red);
    QPainter p(&im);
    plot.DrawConsensus(p, 50, 40);
    p.end();
    // The red fill survives, so without a consensus not even the background is painted.
    EXPECT_EQ(im.pixelColor(25, 20), QColor(Qt::red));
}

} // namespace
