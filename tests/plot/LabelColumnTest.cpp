// Tree plots make their label column as wide as the widest label: in a narrow picture a long name
// is drawn whole, inside the picture, whichever way the tree faces.
#include "PlotTestPixels.h"
#include "PlotTestTrees.h"
#include "plot/draw/GraphDrawing.h"
#include "plot/draw/TreeDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
constexpr int kWidth = 240, kHeight = 160;
const std::string kLong = "Musophagiformes";

// The leftmost and rightmost columns with a dark pixel in the rows of `label` (text is drawn
// about a character above and below its anchor).
std::pair<int, int> InkColumns(const QImage& image, const TTreeLabel& label) {
    int left = image.width(), right = -1;
    for (int y = std::max(0, label.anchor.y - 10); y <= std::min(kHeight - 1, label.anchor.y + 6);
         ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

int TextWidth(const QImage& image, const std::string& text) {
    QFont font("Arial");
    font.setPointSize(TTreePlotStyle{}.LabelHeight);
    return QFontMetrics(font, &const_cast<QImage&>(image))
        .horizontalAdvance(QString::fromStdString(text));
}

// The long label lies whole inside the picture: its ink is as wide as its text and stops short
// of the border on the side the labels face.
void ExpectWhole(const QImage& image, const TTreeLabel& label, bool flipped) {
    const auto [left, right] = InkColumns(image, label);
    const int width = TextWidth(image, label.text);
    if (flipped) {
        EXPECT_GE(left, 2) << "cut at the left border";
        EXPECT_GE(label.anchor.x - left, width * 9 / 10);
    } else {
        EXPECT_LE(right, kWidth - 3) << "cut at the right border";
        EXPECT_GE(right - label.anchor.x, width * 9 / 10);
    }
}
} // namespace

TEST(LabelColumn, TheDendrogramsWidestLabelIsDrawnWhole) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "plain");
        const TTree_mx tree = TreeOf(5, {1, 2, 3}, {0.5, 0.2}, {"a", kLong, "b"});
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        TTreePlotStyle style;
        style.Axis = TTreeAxis::Ticks;
        const TDendrogram d = DrawTree(painter, style, tree, kWidth, kHeight, 0, flipped);
        painter.end();
        const auto label = std::find_if(d.labels.begin(), d.labels.end(),
                                        [](const TTreeLabel& l) { return l.text == kLong; });
        ASSERT_NE(label, d.labels.end());
        ExpectWhole(image, *label, flipped);
    }
}

TEST(LabelColumn, TheAdditiveTreesWidestLabelIsDrawnWhole) {
    const TStringList names{"a", kLong, "b"};
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "plain");
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        TTreePlotStyle style;
        style.Axis = TTreeAxis::Ticks;
        const TGraphLayout g =
            DrawGraph(painter, style, NexusTree("((1:1,2:1):2,3:3);"),
                      {false, false, &names, nullptr}, kWidth, kHeight, 0, flipped);
        painter.end();
        const auto label = std::find_if(g.tipLabels.begin(), g.tipLabels.end(),
                                        [](const TTreeLabel& l) { return l.text == kLong; });
        ASSERT_NE(label, g.tipLabels.end());
        ExpectWhole(image, *label, flipped);
    }
}

// Short labels keep the plain layout: the tree spans five sixths of the width between margins.
TEST(LabelColumn, ShortLabelsKeepTheSixthOfTheWidth) {
    const TTreeScale plain = TreeScale(3, 610, 20, 5, 5, false);
    const TTreeScale fitted = TreeScale(3, 610, 20, 5, 5, false, 0, 40);
    EXPECT_DOUBLE_EQ(fitted.FactX, plain.FactX);
    EXPECT_DOUBLE_EQ(fitted.max_x, 1.2);
    const TTreeScale wide = TreeScale(3, 610, 20, 5, 5, false, 0, 300);
    EXPECT_NEAR((wide.max_x - 1.01) * wide.FactX, 300, 1e-9);
    EXPECT_NEAR((wide.max_x - wide.min_x) * wide.FactX, 600, 1e-9);
    const TTreeScale capped = TreeScale(3, 610, 20, 5, 5, false, 0, 5000);
    EXPECT_NEAR((capped.max_x - 1.01) * capped.FactX, 400, 1e-9); // two thirds at most
}
