// The scale of the tree plots: round steps, tick texts, the numbered axis and the scale bar, and
// the labels thinned at small row pitches.
#include "plot/layout/TreeAxis.h"
#include "PlotTestPixels.h"
#include "PlotTestTrees.h"
#include "plot/draw/TreeDrawing.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

TEST(TreeAxis, RoundStepIsOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double span;
        int steps;
        double step;
    } cases[] = {{10, 5, 2}, {1, 5, 0.2},   {0.37, 4, 0.1}, {7, 10, 1},      {1234, 5, 500},
                 {3, 3, 1},  {0.6, 3, 0.2}, {45, 1, 50},    {9e-7, 3, 5e-7}, {0, 5, 0},
                 {-2, 5, 0}, {NAN, 5, 0},   {1, 0, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(RoundStep(c.span, c.steps), c.step, c.step * 1e-12)
            << c.span << " / " << c.steps;
}

TEST(TreeAxis, TickTextHasTheDecimalsOfItsStep) {
    struct Case {
        double value, step;
        const char* text;
    } cases[] = {{0.25, 0.05, "0.25"},   {150, 50, "150"},    {3, 1, "3"},
                 {0.3, 0.1, "0.3"},      {1e-17, 0.1, "0.0"}, {-1e-12, 2, "0"},
                 {0.002, 0.002, "0.002"}};
    for (const Case& c : cases)
        EXPECT_EQ(TickText(c.value, c.step), c.text) << c.value << " " << c.step;
}

namespace {
// 3 rows, 1000 pixels per unit of x (axis from pixel 5 to 1005), 15-pixel rows below a band.
TDendrogram PlainAxis(TTreeScale& s) {
    s = TreeScale(3, 1210, 15, 5, 35, false);
    TDendrogram d;
    AddLevelAxis(d, s, 3);
    return d;
}
} // namespace

TEST(TreeAxis, NumberedAxisPutsTicksAtRoundValues) {
    TTreeScale s;
    TDendrogram d = PlainAxis(s);
    ASSERT_EQ(d.axis.from.x, 5);
    ASSERT_EQ(d.axis.to.x, 1005);
    NumberTreeAxis(d, s, 3, 0, 0.37, TTreeAxis::Numbers, "Branch length");
    // 1000 pixels hold 14 numbers 70 pixels apart: 0.37 / 14 rounds up to 0.05
    ASSERT_EQ(d.ticks.size(), 8u);
    ASSERT_EQ(d.axisTexts.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
        const int x = 5 + int(std::lround(1000 * 0.05 * double(k) / 0.37));
        EXPECT_EQ(d.ticks[k].from.x, x) << k;
        EXPECT_EQ(d.ticks[k].to.y, d.axis.from.y + 5);
        EXPECT_EQ(d.axisTexts[k].anchor.x, x);
        EXPECT_LT(d.axisTexts[k].anchor.y, d.axis.from.y);
    }
    EXPECT_EQ(d.axisTexts[0].text, "0.00");
    EXPECT_EQ(d.axisTexts[7].text, "0.35");
    EXPECT_EQ(d.axisTitle.text, "Branch length");
    EXPECT_EQ(d.axisTitle.anchor.x, 5);                            // over the axis's left end
    EXPECT_EQ(d.axisTitle.anchor.y, d.axisTexts[0].anchor.y - 15); // a row above the numbers
}

TEST(TreeAxis, DistancesRunDownToZeroAtTheTips) {
    TTreeScale s;
    TDendrogram d = PlainAxis(s);
    NumberTreeAxis(d, s, 3, 6, 0, TTreeAxis::Numbers, "Junction level");
    // 6 / 14 rounds up to 0.5: 13 ticks, 0 at the tips (x = 1)
    ASSERT_EQ(d.ticks.size(), 13u);
    EXPECT_EQ(d.axisTexts.front().text, "0.0");
    EXPECT_EQ(d.axisTexts.front().anchor.x, 1005);
    EXPECT_EQ(d.axisTexts.back().text, "6.0");
    EXPECT_EQ(d.axisTexts.back().anchor.x, 5);
}

TEST(TreeAxis, ScaleBarIsARoundLengthFromTheRoot) {
    TTreeScale s;
    TDendrogram d = PlainAxis(s);
    NumberTreeAxis(d, s, 3, 0, 0.37, TTreeAxis::ScaleBar, "Branch length");
    // 0.37 / 4 rounds up to 0.1: 1000 x 0.1 / 0.37 pixels
    EXPECT_EQ(d.axis.from.x, 5);
    EXPECT_EQ(d.axis.to.x, 5 + 270);
    ASSERT_EQ(d.axisTexts.size(), 1u);
    EXPECT_EQ(d.axisTexts[0].text, "0.1");
    EXPECT_EQ(d.axisTexts[0].anchor.x, 5 + 135);
    EXPECT_TRUE(d.axisTitle.text.empty());
    EXPECT_EQ(d.ticks.size(), 2u);
}

TEST(TreeAxis, NoSpanOrPlainTicksKeepTheSixTicks) {
    for (auto [v0, v1, axis] :
         {std::tuple{1.0, 1.0, TTreeAxis::Numbers}, std::tuple{0.0, 2.0, TTreeAxis::Ticks},
          std::tuple{0.0, double(NAN), TTreeAxis::ScaleBar}}) {
        TTreeScale s;
        TDendrogram d = PlainAxis(s);
        NumberTreeAxis(d, s, 3, v0, v1, axis, "t");
        EXPECT_EQ(d.ticks.size(), 6u);
        EXPECT_TRUE(d.axisTexts.empty());
    }
}

TEST(TreeAxis, BandAboveTheAxisHoldsItsTexts) {
    EXPECT_EQ(TreeAxisBand(TTreeAxis::Numbers, 15), 30);
    EXPECT_EQ(TreeAxisBand(TTreeAxis::ScaleBar, 15), 15);
    EXPECT_EQ(TreeAxisBand(TTreeAxis::Ticks, 15), 0);
}

TEST(TreeLabels, StrideKeepsLabelsApart) {
    struct Case {
        int pitch, height, stride;
    } cases[] = {{15, 14, 1}, {14, 14, 1}, {7, 14, 2}, {5, 14, 3}, {1, 14, 14}, {0, 14, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LabelStride(c.pitch, c.height), c.stride) << c.pitch << " " << c.height;
}

TEST(TreeLabels, LabelsAtASmallPitchDoNotOverlap) {
    // 60 OTUs 3 pixels apart: every label alone would overlap its neighbours
    std::vector<int> otus;
    std::vector<double> levels;
    std::vector<std::string> names;
    for (int k = 1; k <= 60; ++k) {
        otus.push_back(k);
        levels.push_back(0.1 * (k % 5 + 1));
        names.push_back("Taxon" + std::to_string(k));
    }
    levels.pop_back();
    TTree_mx tree = TreeOf(5, otus, levels, names);
    const TTreeScale s = TreeScale(60, 300, 3, 5, 5, false);
    TDendrogram d = LayoutDendrogram(tree, s);
    QImage image = Canvas(300, 200);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDendrogram(painter, TTreePlotStyle{}, d, false, 300, 200);
    painter.end();
    // the label column, right of the OTUs: dark rows come in runs, one per label drawn,
    // with at least one clear row between them
    const int left = d.labels[0].anchor.x + 4;
    std::vector<bool> dark(200);
    for (int y = 0; y < 200; ++y)
        dark[size_t(y)] = CountDark(image, QRect(left, y, 300 - left, 1)) > 0;
    int runs = 0;
    for (int y = 0; y < 200; ++y)
        runs += dark[size_t(y)] && (y == 0 || !dark[size_t(y - 1)]);
    const QFontMetrics metrics(QFont("Arial", 10), &image);
    const int stride = LabelStride(3, metrics.height());
    EXPECT_GT(stride, 1);
    EXPECT_EQ(runs, (60 + stride - 1) / stride);
}
