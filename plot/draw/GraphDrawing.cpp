#include "plot/draw/GraphDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {
void PaintTexts(QPainter& canvas, const TTreePlotStyle& style, const TGraphLayout& g,
                bool flipped) {
    QFont font("Arial");
    font.setPointSize(style.LabelHeight);
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(QPen(Qt::black, 1));
    QFontMetrics metrics(canvas.font(), canvas.device());
    const int half = metrics.height() / 2;
    for (const TTreeLabel& label : g.tipLabels) {
        QString text = QString::fromStdString(label.text);
        int x = flipped ? label.anchor.x - metrics.horizontalAdvance(text) - style.radius
                        : label.anchor.x + style.radius;
        canvas.drawText(x, label.anchor.y - half + metrics.ascent(), text);
    }
    // Node numbers read "h3" in blue, unlike the tips' names and numbers, and end left of their
    // node.
    canvas.setPen(QPen(QColor(0, 0, 160), 1));
    for (const TTreeLabel& number : g.htuNumbers) {
        const QString text = "h" + QString::fromStdString(number.text);
        canvas.drawText(number.anchor.x - metrics.horizontalAdvance(text) - 5,
                        number.anchor.y + metrics.ascent(), text);
    }
    canvas.restore();
}
} // namespace

TGraphLayout DrawGraph(QPainter& canvas, const TTreePlotStyle& style, const TAdditiveTree& tree,
                       const TGraphTexts& texts, int width, int height, int scroll, bool flipped) {
    TTreeScale scale = GraphScale(tree.nTreeOTUs, width, DeviceRowPitch(canvas, style),
                                  style.xMargin, style.yMargin, flipped, scroll);
    TGraphLayout g = LayoutGraph(tree, scale, texts);
    PaintDendrogram(canvas, style, g.d, flipped, width, height);
    PaintTexts(canvas, style, g, flipped);
    return g;
}
