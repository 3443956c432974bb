/*
 * Turns an additive tree into a layout in pixels and paints it, the branches first and the texts
 * over them. DrawGraph runs both halves on one painter and returns the layout. The halves share no
 * state but their arguments, so PaintGraph needs the style and the flip that the layout was made
 * with. Text is measured on the target device in both halves, which keeps the rows and labels in
 * proportion at any resolution.
 */
#include "plot/draw/GraphDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cstdlib>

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
    // Only the tip labels are thinned by this stride, which must be at least 1 for the loop to
    // advance; the node numbers are all considered.
    const size_t stride = LabelStrideOf(g.tipLabels, metrics.height());
    // only the texts of the rows painted
    // (a recording device, as for printing, has no window: nothing is left out there)
    QRect area = canvas.window();
    if (canvas.hasClipping()) {
        const QRect clip = canvas.clipBoundingRect().toAlignedRect();
        area = area.isEmpty() ? clip : area & clip;
    }
    // With neither a window nor a clip to go by, no text is left out.
    const bool bounded = !area.isEmpty();
    // Two text heights of tolerance keep labels that are partly visible: with height 15 and the
    // area's top at 0, an anchor at -30 is still painted and one at -31 is not.
    const int reach = 2 * metrics.height();
    auto outside = [&](const TTreeLabel& t) {
        return bounded && (t.anchor.y + reach < area.top() || t.anchor.y - reach > area.bottom());
    };
    for (size_t k = 0; k < g.tipLabels.size(); k += stride) {
        const TTreeLabel& label = g.tipLabels[k];
        if (outside(label)) continue;
        QString text = QString::fromStdString(label.text);
        // On a flipped tree the text must end, not start, one radius from its anchor, so its width
        // is subtracted.
        int x = flipped ? label.anchor.x - metrics.horizontalAdvance(text) - style.radius
                        : label.anchor.x + style.radius;
        canvas.drawText(x, label.anchor.y - half + metrics.ascent(), text);
    }
    // Node numbers read "h3" in blue, unlike the tips' names and numbers, and end left of their
    // node.
    canvas.setPen(QPen(QColor(0, 0, 160), 1));
    for (const TTreeLabel& number : g.htuNumbers) {
        if (outside(number)) continue;
        const QString text = "h" + QString::fromStdString(number.text);
        canvas.drawText(number.anchor.x - metrics.horizontalAdvance(text) - 5,
                        number.anchor.y + metrics.ascent(), text);
    }
    canvas.restore();
}
} // namespace

TGraphLayout LayoutGraphPlot(QPaintDevice& device, const TTreePlotStyle& style,
                             const TAdditiveTree& tree, const TGraphTexts& texts, int width,
                             int scroll, bool flipped, const TTreeView* view,
                             const TCollapsedLayout* collapsed) {
    const int pitch = RowPitch(style.LabelHeight, device.logicalDpiY());
    const int labels =
        texts.ShowOTUNumbers
            ? 0
            : TreeLabelColumn(device, style, {texts.OTULabels, texts.TranslateLabels});
    // Collapsed clades change the number of rows, so the scale and the axis must both use the
    // collapsed count.
    const int rows = collapsed ? collapsed->nRows : tree.nTreeOTUs;
    TTreeScale scale = GraphScale(rows, width, pitch, style.xMargin, TreeTopMargin(style, pitch),
                                  flipped, scroll, labels);
    // The view has to change the scale before LayoutGraph and NumberTreeAxis read it; otherwise
    // the branches and axis would not follow the zoom.
    if (view) ApplyTreeView(scale, *view);
    TGraphLayout g = LayoutGraph(tree, scale, texts, collapsed);
    if (!g.cladogram)
        NumberTreeAxis(g.d, scale, rows, 0, tree.TreeMaxDepth, style.Axis, "Branch length");
    return g;
}

void PaintGraph(QPainter& canvas, const TTreePlotStyle& style, const TGraphLayout& g, bool flipped,
                int width, int height, const TBranchColouring* colouring) {
    PaintDendrogram(canvas, style, g.d, flipped, width, height, colouring);
    PaintTexts(canvas, style, g, flipped);
}

TGraphLayout DrawGraph(QPainter& canvas, const TTreePlotStyle& style, const TAdditiveTree& tree,
                       const TGraphTexts& texts, int width, int height, int scroll, bool flipped,
                       const TBranchColouring* colouring, const TTreeView* view,
                       const TCollapsedLayout* collapsed) {
    // The painter must be active here, because its device is dereferenced.
    TGraphLayout g = LayoutGraphPlot(*canvas.device(), style, tree, texts, width, scroll, flipped,
                                     view, collapsed);
    PaintGraph(canvas, style, g, flipped, width, height, colouring);
    return g;
}
