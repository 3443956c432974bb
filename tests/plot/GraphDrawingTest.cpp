#include "plot/draw/GraphDrawing.h"
#include "PlotTestPixels.h"
#include "PlotTestTrees.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
const QColor kRed(255, 0, 0), kWhite(255, 255, 255);

struct Drawn {
    QImage image;
    TGraphLayout g;
};

Drawn Draw(const TAdditiveTree& tree, const TGraphTexts& texts, bool flipped, int scroll = 0,
           const char* picture = nullptr) {
    Drawn d{QImage(320, 200, QImage::Format_RGB32), {}};
    d.image.fill(Qt::gray);
    TTreePlotStyle style;
    style.TreeColor = 255;
    QPainter painter(&d.image);
    d.g = DrawGraph(painter, style, tree, texts, 320, 200, scroll, flipped);
    painter.end();
    QByteArray dir = qgetenv("ARBOLIN_PLOT_PICTURES");
    if (!dir.isEmpty() && picture) d.image.save(QString::fromUtf8(dir) + "/" + picture);
    return d;
}
} // namespace

TEST(DrawGraph, DrawsTheLayoutItReturnsWithLabelsAndNumbers) {
    TStringList names{"alpha", "beta", "gamma"};
    Drawn d = Draw(NexusTree("((1:1,2:1):2,3:3);"), {true, false, &names, nullptr}, false, 0,
                   "graph.png");
    EXPECT_EQ(d.image.pixelColor(319, 199), kWhite);
    for (int k = 1; k <= d.g.d.HorizLines.Count(); ++k) {
        const THorizLine& h = d.g.d.HorizLines.Line(k);
        EXPECT_EQ(d.image.pixelColor((h.x1 + h.x2) / 2, h.Y), kRed) << "branch " << k;
    }
    for (int k = 1; k <= d.g.d.VertLines.Count(); ++k) {
        const TVertLine& v = d.g.d.VertLines.Line(k);
        EXPECT_EQ(d.image.pixelColor(v.X, (v.y1 + v.y2) / 2 + 1), kRed) << "node " << k;
    }
    for (const TTreeLabel& label : d.g.tipLabels)
        EXPECT_GT(CountDark(d.image, QRect(label.anchor.x + 3, label.anchor.y - 8, 40, 16)), 5)
            << label.text;
    // "2" beside the inner node, left of its bar; nothing beside the root's.
    ASSERT_EQ(d.g.htuNumbers.size(), 1u);
    const TVertLine& inner = d.g.d.VertLines.Line(2);
    int mid = (inner.y1 + inner.y2) / 2;
    EXPECT_GT(CountDark(d.image, QRect(inner.X - 25, mid, 22, 14)), 3);
    const TVertLine& root = d.g.d.VertLines.Line(1);
    EXPECT_EQ(CountDark(d.image, QRect(0, root.y1, root.X - 2, root.y2 - root.y1)), 0);
}

TEST(DrawGraph, FlippedAndScrolled) {
    TStringList names{"left", "right"};
    const TAdditiveTree tree = NexusTree("(1:1,2:2);");
    Drawn flipped = Draw(tree, {false, false, &names, nullptr}, true, 0, "graph-flipped.png");
    const THorizLine& h = flipped.g.d.HorizLines.Line(2); // OTU 2, the deepest: x 1
    EXPECT_GT(h.x1, h.x2);
    EXPECT_GT(CountDark(flipped.image, QRect(0, h.Y - 10, h.x2 - 3, 20)), 5);
    Drawn scrolled = Draw(tree, {}, false, 9);
    Drawn unscrolled = Draw(tree, {}, false, 0);
    EXPECT_EQ(scrolled.g.d.HorizLines.Line(1).Y, unscrolled.g.d.HorizLines.Line(1).Y - 9);
}

TEST(DrawGraph, SingleChildNodeHasItsOwnBarAndNumber) {
    // HTU 2 has one child, HTU 3: a one-point bar at its child's row, numbered as its segment.
    Drawn d = Draw(NexusTree("(((1:1,2:1):1):1,3:3);"), {true, false, nullptr, nullptr}, false, 0,
                   "graph-single-child.png");
    ASSERT_EQ(d.g.d.VertLines.Count(), 3);
    for (int m = 1; m <= 3; ++m) {
        const TVertLine& v = d.g.d.VertLines.Line(m);
        EXPECT_EQ(v.HTU, m - 1);
        EXPECT_EQ(d.image.pixelColor(v.X, (v.y1 + v.y2) / 2), kRed) << "node " << m;
    }
    const TVertLine& single = d.g.d.VertLines.Line(2);
    const TVertLine& child = d.g.d.VertLines.Line(3);
    EXPECT_EQ(single.y1, single.y2);
    EXPECT_EQ(single.y1, (child.y1 + child.y2) / 2);
    for (int k = 1; k <= d.g.d.HorizLines.Count(); ++k) {
        const THorizLine& h = d.g.d.HorizLines.Line(k);
        EXPECT_EQ(d.image.pixelColor((h.x1 + h.x2) / 2, h.Y), kRed) << "branch " << k;
    }
    std::vector<std::string> numbers;
    for (const TTreeLabel& l : d.g.htuNumbers)
        numbers.push_back(l.text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3"}));
}
