#include "plot/layout/MorphospaceLayout.h"
#include "plot/draw/MorphospaceDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Root (HTU row 1) over OTU 1 and HTU row 2, which is over OTUs 2 and 3; the branches name their
// nodes as the additive-tree plot does (HTU row - 1).
THorizLines SmallTree() {
    THorizLines lines;
    const int ends[4][2] = {{0, 1}, {0, -1}, {1, 2}, {1, 3}};
    for (const auto& e : ends) {
        auto h = std::make_unique<THorizLine>();
        h->HTU = e[0];
        h->TU = e[1];
        lines.Add(std::move(h));
    }
    return lines;
}

// OTUs at (0, 0), (4, 0), (4, 2); HTUs at (1, 1) and (3, 1). Padded by 5 % the box is 4.4 x 2.2
// around (2, 1): in 440 x 440 pixels without margins that is 100 pixels a unit on both axes, the
// data x -0.2 at pixel 0 and y 3.2 at pixel 0.
TSpacePoints SmallSpace() {
    return {{0, 4, 4}, {0, 0, 2}, {1, 3}, {1, 1}};
}

Ticoords Pixel(double x, double y) {
    return {int(100 * (x + 0.2)), int(100 * (3.2 - y))};
}

void ExpectPixel(Ticoords got, Ticoords want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
}

class MorphospaceLayoutTest : public ::testing::Test {
protected:
    THorizLines branches = SmallTree();
    TSpaceTree tree{&branches, 1};
    TMorphospaceLayout layout =
        LayoutMorphospace(SmallSpace(), tree, 440, 440, TSpaceMargins{0, 0, 0, 0});
};

} // namespace

TEST_F(MorphospaceLayoutTest, OneScaleForBothAxesCentredInTheFrame) {
    EXPECT_DOUBLE_EQ(layout.scale.factor, 100);
    ExpectPixel(layout.otus[0], Pixel(0, 0));
    ExpectPixel(layout.otus[2], Pixel(4, 2));
    ExpectPixel(layout.htus[1], Pixel(3, 1));
    EXPECT_EQ(layout.left, 0);
    EXPECT_EQ(layout.right, 440);
    EXPECT_EQ(layout.top, Pixel(0, 2.1).y);
    EXPECT_EQ(layout.bottom, Pixel(0, -0.1).y);
    ASSERT_EQ(layout.xTicks.size(), 5u); // 0 .. 4 by 1
    EXPECT_EQ(layout.xTicks[0].pixel, Pixel(0, 0).x);
    EXPECT_EQ(layout.xTicks[4].pixel, Pixel(4, 0).x);
    ASSERT_EQ(layout.yTicks.size(), 3u);
    EXPECT_EQ(layout.yTicks[2].value, 2);
    EXPECT_EQ(layout.yTicks[2].pixel, Pixel(0, 2).y);
    EXPECT_EQ(layout.tickDecimals, 0);
}

TEST_F(MorphospaceLayoutTest, BranchesJoinTheNodesTheyName) {
    ASSERT_EQ(layout.branches.size(), 4u);
    const Ticoords from[4] = {Pixel(1, 1), Pixel(1, 1), Pixel(3, 1), Pixel(3, 1)};
    const Ticoords to[4] = {Pixel(0, 0), Pixel(3, 1), Pixel(4, 0), Pixel(4, 2)};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(layout.branches[std::size_t(s)].segment, s + 1);
        ExpectPixel(layout.branches[std::size_t(s)].from, from[s]);
        ExpectPixel(layout.branches[std::size_t(s)].to, to[s]);
    }
    // (1 - p) parent + p child
    ExpectPixel(TreePointPixel(layout, tree, {false, 4, 0.25, 0, 0}), Pixel(3.25, 1.25));
    // a node is its HTU row, whatever the branches' offset
    ExpectPixel(TreePointPixel(layout, tree, {true, 1, 0, 0, 0}), Pixel(1, 1));
    ExpectPixel(TreePointPixel(layout, tree, {true, 2, 0, 0, 0}), Pixel(3, 1));
}

TEST_F(MorphospaceLayoutTest, ClicksHitNodesOtusBranchesOrThePlane) {
    using K = TSpaceHit::Kind;
    const Ticoords h1 = Pixel(1, 1), h2 = Pixel(3, 1), o1 = Pixel(0, 0);
    TSpaceHit hit = HitMorphospace(layout, tree, h1.x + 2, h1.y + 1);
    EXPECT_EQ(hit.kind, K::Htu);
    EXPECT_EQ(hit.htuRow, 1);
    EXPECT_TRUE(hit.tree.vertical);
    EXPECT_EQ(hit.tree.number, 1); // vertical segment 1, the root, as the additive-tree plot's
                                   // paths and shapes read it

    hit = HitMorphospace(layout, tree, h2.x + 3, h2.y); // on branch 2 too: the node wins
    EXPECT_EQ(hit.kind, K::Htu);
    EXPECT_EQ(hit.tree.number, 2);

    hit = HitMorphospace(layout, tree, o1.x, o1.y - 3);
    EXPECT_EQ(hit.kind, K::Otu);
    EXPECT_EQ(hit.otu, 0);

    hit = HitMorphospace(layout, tree, Pixel(2, 1).x, Pixel(2, 1).y + 3);
    EXPECT_EQ(hit.kind, K::Branch);
    EXPECT_FALSE(hit.tree.vertical);
    EXPECT_EQ(hit.tree.number, 2);
    EXPECT_DOUBLE_EQ(hit.tree.proportion, 0.5);
    ExpectPixel({hit.tree.x, hit.tree.y}, Pixel(2, 1));

    hit = HitMorphospace(layout, tree, Pixel(2, 1).x, Pixel(2, 1).y + 5); // 5 pixels off
    EXPECT_EQ(hit.kind, K::Plane);
    EXPECT_NEAR(hit.x, 2.0, 1e-12);
    EXPECT_NEAR(hit.y, 0.95, 1e-12);
}

TEST(MorphospaceLayout, WithoutATreeOrExtent) {
    const TMorphospaceLayout l =
        LayoutMorphospace({{1, 3}, {2, 2}, {}, {}}, {}, 300, 200, TSpaceMargins{0, 0, 0, 0});
    EXPECT_TRUE(l.branches.empty());
    // no extent in y: the box is as tall as it is wide (2.2), so y limits the scale
    EXPECT_NEAR(l.scale.factor, 200 / 2.2, 1e-9);
    EXPECT_EQ(l.otus[0].y, 100);
    const TSpaceHit hit = HitMorphospace(l, {}, l.otus[1].x + 4, l.otus[1].y);
    EXPECT_EQ(hit.kind, TSpaceHit::Kind::Otu);
    EXPECT_EQ(hit.otu, 1);
}

TEST(MorphospaceLayout, NiceSteps) {
    const struct {
        double range;
        int most;
        double step;
    } cases[] = {{4.4, 8, 1}, {0.037, 8, 0.005}, {10, 5, 2}, {0.1, 10, 0.01}, {7, 8, 1}, {0, 8, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(NiceStep(c.range, c.most), c.step, 1e-12 * c.step) << c.range;
}

TEST(MorphospaceDrawing, AxisTitles) {
    EXPECT_EQ(ComponentTitle(0, 43.21), "PC1 (43.2%)");
    EXPECT_EQ(ComponentTitle(2, 7.0), "PC3 (7.0%)");
}

TEST_F(MorphospaceLayoutTest, DrawsTheOtusAndTheTreeWhenAsked) {
    TMorphospaceStyle style;
    style.OtuColor = 255;       // red
    style.TreeColor = 0xFF0000; // blue
    style.HtuColor = 0x00FF00;  // green
    style.ShowLabels = false;
    style.TreeWidth = 3;
    QImage image(440, 440, QImage::Format_RGB32);
    const Ticoords otu = layout.otus[1], htu = layout.htus[0], mid = Pixel(2, 1);
    for (bool showTree : {true, false}) {
        style.ShowTree = showTree;
        QPainter canvas(&image);
        DrawMorphospace(canvas, layout, style, {"PC1 (50.0%)", "PC2 (25.0%)", nullptr}, 440, 440);
        canvas.end();
        EXPECT_EQ(image.pixelColor(otu.x, otu.y), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(htu.x, htu.y), showTree ? QColor(Qt::green) : QColor(Qt::white));
        const QColor branch = image.pixelColor(mid.x, mid.y);
        EXPECT_EQ(branch.blue() > 200 && branch.red() < 100, showTree);
    }
}
