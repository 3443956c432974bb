/*
 * Paints a tree with its axis, ticks and labels. DrawTree derives a scale from the row pitch of
 * the target device, lays the tree out in pixels and hands the result to PaintDendrogram, which
 * does no layout but the placing of label text. The layout is returned, so the caller has the same
 * pixel positions that were painted.
 */
#include "plot/TreeDrawing.h"

#include "plot/TreeScale.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {
// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor colorOf(std::int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont labelFont(const TTreePlotStyle& style) {
    QFont font("Arial");
    font.setPointSize(style.LabelHeight);
    return font;
}

void line(QPainter& canvas, const TPixelLine& l) {
    canvas.drawLine(l.from.x, l.from.y, l.to.x, l.to.y);
}
} // namespace

void PaintDendrogram(QPainter& canvas, const TTreePlotStyle& style, const TDendrogram& d,
                     bool flipped, int width, int height) {
    canvas.save();
    canvas.fillRect(0, 0, width, height, colorOf(style.BackgroundColor));
    canvas.setPen(QPen(colorOf(style.AxesColor), style.AxesWidth));
    line(canvas, d.axis);
    for (const TPixelLine& t : d.ticks)
        line(canvas, t);

    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(labelFont(style));
    // Measured for the canvas's own device, so that label widths match its resolution.
    QFontMetrics metrics(canvas.font(), canvas.device());
    for (const TTreeLabel& label : d.labels) {
        QString text = QString::fromStdString(label.text);
        Ticoords corner =
            LabelTopLeft(label.anchor, metrics.horizontalAdvance(text), style.radius, flipped);
        // drawText takes the baseline, while corner is the top of the text; the ascent bridges the
        // two.
        canvas.drawText(corner.x, corner.y + metrics.ascent(), text);
    }

    canvas.setPen(QPen(colorOf(style.TreeColor), style.TreeWidth, Qt::SolidLine));
    for (const TPixelLine& l : d.treeLines)
        line(canvas, l);
    canvas.restore();
}

int DeviceRowPitch(QPainter& canvas, const TTreePlotStyle& style) {
    return RowPitch(style.LabelHeight, canvas.device()->logicalDpiY());
}

TDendrogram DrawTree(QPainter& canvas, const TTreePlotStyle& style, const TTree_mx& tree, int width,
                     int height, int scroll, bool flipped) {
    TTreeScale scale = TreeScale(tree.nOTUs(), width, DeviceRowPitch(canvas, style), style.xMargin,
                                 style.yMargin, flipped, scroll);
    TDendrogram d = LayoutDendrogram(tree, scale);
    PaintDendrogram(canvas, style, d, flipped, width, height);
    return d;
}

// One row more than there are OTUs, plus both margins: 10 OTUs at pitch 20 with yMargin 15 need 11
// * 20 + 30 = 250 pixels.
int TreeDrawingHeight(int nOTUs, int rowPitch, const TTreePlotStyle& style) {
    return (nOTUs + 1) * rowPitch + 2 * style.yMargin;
}
