#include "plot/draw/TreeDrawing.h"

#include "plot/layout/TreeScale.h"
#include "plot/layout/VisGeometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {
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
    QFontMetrics metrics(canvas.font(), canvas.device());
    for (const TTreeLabel& label : d.labels) {
        QString text = QString::fromStdString(label.text);
        Ticoords corner =
            LabelTopLeft(label.anchor, metrics.horizontalAdvance(text), style.radius, flipped);
        canvas.drawText(corner.x, corner.y + metrics.ascent(), text);
    }

    canvas.setPen(QPen(colorOf(style.TreeColor), style.TreeWidth, Qt::SolidLine));
    for (const TPixelLine& l : d.treeLines)
        line(canvas, l);
    canvas.restore();
}

void PaintTreeMarkers(QPainter& canvas, const TTreePlotStyle& style, const TTreeSelection& sel,
                      int scroll, int width, int height) {
    constexpr int kCircle = 5;
    constexpr double kMaxHead = 15;
    canvas.save();
    canvas.setPen(QPen(colorOf(style.VisPointColor), 1, Qt::SolidLine));
    canvas.setBrush(Qt::NoBrush);
    const TTreePoint& p = sel.Selection;
    if (sel.PointMode) {
        if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height)
            canvas.drawEllipse(QRect(p.x - kCircle, p.y - kCircle, 2 * kCircle, 2 * kCircle));
    } else if (sel.SequenceMode && sel.SeqList) {
        canvas.setFont(labelFont(style));
        QFontMetrics metrics(canvas.font(), canvas.device());
        QPoint previous;
        for (int k = 1; k <= sel.SeqList->Count(); ++k) {
            const TVisFrame& f = (*sel.SeqList)[k - 1];
            QPoint at(f.X, f.Y - scroll);
            if (k > 1) {
                canvas.drawLine(previous, at);
                TArrowHead head = ArrowHead(previous.x(), previous.y(), at.x(), at.y(), kMaxHead);
                if (head.drawn) {
                    canvas.drawLine(QPoint(head.left.x, head.left.y), at);
                    canvas.drawLine(at, QPoint(head.right.x, head.right.y));
                }
            }
            canvas.drawEllipse(QRect(at.x() - kCircle, at.y() - kCircle, 2 * kCircle, 2 * kCircle));
            // the frame's number below and right of its circle, clear of the arrowhead that
            // comes in from above, on a background so that neighbours' numbers stay apart
            const QString number = QString::number(k);
            const QRect box(at.x() + kCircle + 1, at.y() + kCircle - 2,
                            metrics.horizontalAdvance(number) + 2, metrics.height());
            canvas.fillRect(box, colorOf(style.BackgroundColor));
            canvas.drawText(box.left() + 1, box.top() + metrics.ascent(), number);
            previous = at;
        }
    }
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

int TreeDrawingHeight(int nOTUs, int rowPitch, const TTreePlotStyle& style) {
    return (nOTUs + 1) * rowPitch + 2 * style.yMargin;
}
