// Branches coloured by a value of each branch, with their legend.
#include "plot/draw/BranchColours.h"
#include "PlotTestPixels.h"
#include "PlotTestTrees.h"
#include "plot/draw/ColourScale.h"
#include "plot/draw/TreeDrawing.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

TEST(BranchColours, ValuesByChildFollowTheSegments) {
    TDendrogram d = LayoutDendrogram(FourBranchTree(), RoundScale(6));
    // a child's value: the OTU number, or 100 + the node's vertical segment
    const auto values = BranchValuesByChild(
        d.HorizLines, [](int child) { return child > 0 ? child : 100 - child; });
    // branches 1..4: OTUs 2..5; 5: node 1; 6: OTU 6; 7: OTU 1; 8: node 2
    const std::vector<double> expected = {2, 3, 4, 5, 101, 6, 1, 102};
    EXPECT_EQ(values, expected);
}

TEST(BranchColours, SpanOfTheFiniteValues) {
    TValueSpan s = ValueSpan({NAN, 3, -1, INFINITY, 2});
    EXPECT_TRUE(s.any);
    EXPECT_EQ(s.low, -1);
    EXPECT_EQ(s.high, 3);
    EXPECT_FALSE(ValueSpan({NAN, NAN}).any);
    EXPECT_FALSE(ValueSpan({}).any);
    EXPECT_EQ(BranchColour(-1, s), SequentialColour(0));
    EXPECT_EQ(BranchColour(3, s), SequentialColour(1));
    EXPECT_EQ(BranchColour(1, s), SequentialColour(0.5));
    EXPECT_EQ(BranchColour(7, {2, 2, true}), SequentialColour(0.5)); // one value only
}

TEST(BranchColours, EachBranchIsDrawnInTheColourOfItsValue) {
    TTreePlotStyle style;
    style.TreeColor = 255; // red
    QImage image = Canvas(400, 260);
    QPainter painter(&image);
    const TTree_mx tree = FourBranchTree();
    // the layout first, for the number of branches; the values: 0, 1, .., NaN for branch 5
    TBranchColouring colouring{{0, 1, 2, 3, NAN, 5, 6, 7}, "Shape change"};
    TDendrogram d = DrawTree(painter, style, tree, 400, 260, 0, false, &colouring);
    painter.end();
    QByteArray dir = qgetenv("ARBOLIN_PLOT_PICTURES");
    if (!dir.isEmpty()) image.save(QString::fromUtf8(dir) + "/tree-coloured.png");
    ASSERT_EQ(d.HorizLines.Count(), 8);
    const TValueSpan span{0, 7, true};
    for (int k = 1; k <= 8; ++k) {
        const THorizLine& h = d.HorizLines.Line(k);
        const QColor expected = k == 5 ? QColor(255, 0, 0) : BranchColour(k - 1, span);
        EXPECT_EQ(image.pixelColor((h.x1 + h.x2) / 2, h.Y), expected) << "branch " << k;
    }
    // the legend's colour bar, top right: both ends of the scale
    const QRect corner(200, 0, 200, 30);
    int low = 0, high = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x) {
            low += image.pixelColor(x, y) == SequentialColour(0);
            high += image.pixelColor(x, y) == SequentialColour(1);
        }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    EXPECT_GT(CountDark(image, corner), 20); // its title and numbers
}
