/*
 * Lays out a tree for a painter's device and paints it. DrawTree runs the whole path: row pitch
 * from the device, scale, optional view, layout with its axis, then PaintDendrogram. The layout it
 * returns holds the pixel positions that were painted. PaintTreeMarkers is a separate pass that
 * goes over a tree already painted. Text is measured with the painter's device, so the spacing
 * follows its resolution, and the painting functions save and restore the painter's state.
 */
#include "plot/draw/TreeDrawing.h"

#include "plot/draw/BranchColours.h"
#include "plot/draw/TreeLabelRoom.h"
#include "plot/layout/TreeLevels.h"
#include "plot/layout/TreeScale.h"
#include "plot/layout/VisGeometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Red sits in the lowest byte: 255 gives pure red and 16711680 (255 x 65536) gives pure blue.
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

// Only x is centred; the anchor's y is used as the text's baseline.
void centred(QPainter& canvas, const QFontMetrics& metrics, const TTreeLabel& t) {
    const QString text = QString::fromStdString(t.text);
    canvas.drawText(t.anchor.x - metrics.horizontalAdvance(text) / 2, t.anchor.y, text);
}

void paintAxisTexts(QPainter& canvas, const TTreePlotStyle& style, const TDendrogram& d) {
    if (d.axisTexts.empty() && d.axisTitle.text.empty()) return;
    canvas.save();
    canvas.setPen(colorOf(style.AxesColor));
    canvas.setFont(labelFont(style));
    QFontMetrics metrics(canvas.font(), canvas.device());
    for (const TTreeLabel& t : d.axisTexts)
        centred(canvas, metrics, t);
    // Unlike the numbers, the title starts at its anchor and runs to the right.
    if (!d.axisTitle.text.empty())
        canvas.drawText(d.axisTitle.anchor.x, d.axisTitle.anchor.y,
                        QString::fromStdString(d.axisTitle.text));
    canvas.restore();
}

// The part of the canvas that a paint changes: the canvas, within the clip when there is one.
QRect visibleArea(const QPainter& canvas, int width, int height) {
    QRect area(0, 0, width, height);
    // An update clip can reach past the canvas, so the two are intersected; without a clip the
    // whole canvas counts as visible.
    if (canvas.hasClipping()) area &= canvas.clipBoundingRect().toAlignedRect();
    return area;
}

// Compares bounding boxes, edges included, so horizontal and vertical lines, whose boxes have no
// thickness, still count. A slanted line may pass although it misses the area, which costs only a
// needless draw.
bool meets(const TPixelLine& l, const QRect& area) {
    return std::max(l.from.x, l.to.x) >= area.left() &&
           std::min(l.from.x, l.to.x) <= area.right() && std::max(l.from.y, l.to.y) >= area.top() &&
           std::min(l.from.y, l.to.y) <= area.bottom();
}

// The first label (rows top to bottom) whose row may reach `y`: a label reaches a row above and
// below its anchor.
size_t firstLabelFrom(const std::vector<TTreeLabel>& labels, int y, int reach) {
    return size_t(std::lower_bound(labels.begin(), labels.end(), y - reach,
                                   [](const TTreeLabel& l, int v) { return l.anchor.y < v; }) -
                  labels.begin());
}

// The triangles' labels, every stride-th of those that reach the area.
void paintTriangleLabels(QPainter& canvas, const TTreePlotStyle& style, const TDendrogram& d,
                         bool flipped, const QRect& area, size_t stride) {
    const QFontMetrics metrics(canvas.font(), canvas.device());
    const int reach = 2 * metrics.height();
    for (size_t k = 0; k < d.triangles.size(); k += stride) {
        const TTreeLabel& label = d.triangles[k].label;
        // Labels outside the area are skipped one by one rather than ending the loop, so the
        // triangles need no particular order.
        if (label.anchor.y + reach < area.top() || label.anchor.y - reach > area.bottom()) continue;
        const QString text = QString::fromStdString(label.text);
        // When flipped, the text ends `radius` pixels left of the anchor, so its width has to be
        // subtracted.
        const int x = flipped ? label.anchor.x - metrics.horizontalAdvance(text) - style.radius
                              : label.anchor.x + style.radius;
        // drawText takes a baseline: half the height up from the anchor finds the top of the text,
        // and the ascent leads down to the baseline.
        canvas.drawText(x, label.anchor.y - metrics.height() / 2 + metrics.ascent(), text);
    }
}

// The colouring of the branches that are drawn: none inside a collapsed clade.
TBranchColouring shownColouring(const TBranchColouring& colouring, const TDendrogram& d) {
    // Works on a copy, so the caller's colouring keeps the values of hidden branches for when the
    // clade is opened again.
    TBranchColouring shown = colouring;
    for (size_t k = 0; k < shown.values.size() && k < d.hiddenHoriz.size(); ++k)
        if (d.hiddenHoriz[k]) shown.values[k] = std::numeric_limits<double>::quiet_NaN();
    return shown;
}
} // namespace

int TreeTopMargin(const TTreePlotStyle& style, int rowPitch) {
    return style.yMargin + TreeAxisBand(style.Axis, rowPitch);
}

// Division rounded up: text 14 pixels tall on rows 5 apart gives (14 + 4) / 5 = 3, and three rows
// hold 15 pixels. A pitch of zero or less returns 1 before it can be divided by.
int LabelStride(int rowPitch, int textHeight) {
    if (rowPitch <= 0) return 1;
    return std::max(1, (textHeight + rowPitch - 1) / rowPitch);
}

size_t LabelStrideOf(const std::vector<TTreeLabel>& labels, int textHeight) {
    const size_t n = labels.size();
    if (n < 2) return 1;
    const long long span = std::abs(labels.back().anchor.y - labels.front().anchor.y);
    // A stride of n makes a loop from index 0 draw the first label only.
    if (span == 0) return n;
    // the smallest stride whose labels are at least a text height apart on average
    const long long rows = static_cast<long long>(n) - 1;
    // For 101 labels over 200 pixels and text 14 tall, (14 x 100 + 199) / 200 = 7, so drawn labels
    // are 14 pixels apart. The product is taken in long long, so a very large tree does not
    // overflow it.
    return size_t(std::max(1LL, (textHeight * rows + span - 1) / span));
}

// Paints from back to front: background, axis, labels, tree lines, then the branch colours over
// the plain lines. Labels and tree lines outside the visible area are skipped, so repainting a
// small part of a large tree stays cheap.
void PaintDendrogram(QPainter& canvas, const TTreePlotStyle& style, const TDendrogram& d,
                     bool flipped, int width, int height, const TBranchColouring* colouring) {
    canvas.save();
    canvas.fillRect(0, 0, width, height, colorOf(style.BackgroundColor));
    canvas.setPen(QPen(colorOf(style.AxesColor), style.AxesWidth));
    line(canvas, d.axis);
    for (const TPixelLine& t : d.ticks)
        line(canvas, t);
    paintAxisTexts(canvas, style, d);

    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(labelFont(style));
    QFontMetrics metrics(canvas.font(), canvas.device());
    const size_t stride = LabelStrideOf(d.labels, metrics.height());
    // only the labels and lines that reach the area painted
    const QRect area = visibleArea(canvas, width, height);
    const size_t first = firstLabelFrom(d.labels, area.top(), 2 * metrics.height());
    // Starts at a multiple of the stride, so the same labels are chosen whatever part is
    // repainted: first = 17 with stride 5 starts at 15. Starting at 17 itself would draw other
    // labels over those already on the screen.
    for (size_t k = first - first % stride; k < d.labels.size(); k += stride) {
        const TTreeLabel& label = d.labels[k];
        // Rows run downwards, so once one label lies below the area the later ones do too.
        if (label.anchor.y - 2 * metrics.height() > area.bottom()) break;
        QString text = QString::fromStdString(label.text);
        Ticoords corner =
            LabelTopLeft(label.anchor, metrics.horizontalAdvance(text), style.radius, flipped);
        // The corner is the top left of the text, while drawText wants the baseline, hence the
        // ascent.
        canvas.drawText(corner.x, corner.y + metrics.ascent(), text);
    }
    paintTriangleLabels(canvas, style, d, flipped, area, stride);

    canvas.setPen(QPen(colorOf(style.TreeColor), style.TreeWidth, Qt::SolidLine));
    for (const TPixelLine& l : d.treeLines)
        if (meets(l, area)) line(canvas, l);
    if (colouring) {
        const TBranchColouring shown = shownColouring(*colouring, d);
        PaintBranchColours(canvas, d.HorizLines, shown, style.TreeWidth);
        PaintBranchLegend(canvas, shown, width, style.yMargin);
    }
    canvas.restore();
}

// The two modes exclude each other, and point mode wins when both are set. The picked point is
// used as canvas pixels, whereas the frames of a sequence are stored unscrolled and have `scroll`
// subtracted.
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
        // k is the number shown, from 1, while the list is indexed from 0.
        for (int k = 1; k <= sel.SeqList->Count(); ++k) {
            const TVisFrame& f = (*sel.SeqList)[k - 1];
            QPoint at(f.X, f.Y - scroll);
            // The first frame has no predecessor, so its arrow is left out and `previous` is not
            // read before it is set.
            if (k > 1) {
                canvas.drawLine(previous, at);
                TArrowHead head = ArrowHead(previous.x(), previous.y(), at.x(), at.y(), kMaxHead);
                // When no head is drawn, the plain line still joins the frames.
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

int TreeLabelColumn(const QPaintDevice& device, const TTreePlotStyle& style,
                    const std::vector<const TStringList*>& labels) {
    QPaintDevice& d = const_cast<QPaintDevice&>(device); // QFontMetrics takes a non-const device
    return TreeLabelPixels(QFontMetrics(labelFont(style), &d), labels, style.radius);
}

int DeviceRowPitch(QPainter& canvas, const TTreePlotStyle& style) {
    return RowPitch(style.LabelHeight, canvas.device()->logicalDpiY());
}

TDendrogram LayoutTreePlot(const TTree_mx& tree, const TTreeScale& scale,
                           const TTreePlotStyle& style, const TCollapsedLayout* collapsed) {
    TDendrogram d = LayoutDendrogram(tree, scale, collapsed);
    // The level range comes from the whole tree even when clades are collapsed, so collapsing does
    // not renumber the axis.
    const TLevelRange range = TreeLevelRange(tree);
    NumberTreeAxis(d, scale, d.nRows, range.MinLevel, range.MaxLevel, style.Axis, "Junction level");
    return d;
}

TDendrogram DrawTree(QPainter& canvas, const TTreePlotStyle& style, const TTree_mx& tree, int width,
                     int height, int scroll, bool flipped, const TBranchColouring* colouring,
                     const TTreeView* view, const TCollapsedLayout* collapsed) {
    const int pitch = DeviceRowPitch(canvas, style);
    // With collapsed clades the rows are those of the collapsed layout, not one for each OTU.
    TTreeScale scale = TreeScale(collapsed ? collapsed->nRows : tree.nOTUs(), width, pitch,
                                 style.xMargin, TreeTopMargin(style, pitch), flipped, scroll,
                                 TreeLabelColumn(*canvas.device(), style, {tree.RowLabel()}));
    // The view has to change the scale before the layout, which turns the scale into pixel
    // positions.
    if (view) ApplyTreeView(scale, *view);
    TDendrogram d = LayoutTreePlot(tree, scale, style, collapsed);
    PaintDendrogram(canvas, style, d, flipped, width, height, colouring);
    return d;
}

int TreeDrawingHeight(int nOTUs, int rowPitch, const TTreePlotStyle& style) {
    // With 20 OTUs, a pitch of 15 and a yMargin of 5, the rows take 21 x 15 = 315 pixels, to which
    // the axis band and 5 + 5 pixels of margins are added.
    return (nOTUs + 1) * rowPitch + TreeTopMargin(style, rowPitch) + style.yMargin;
}
