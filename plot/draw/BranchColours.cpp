/*
 * Colours the branches of a painted tree by value and draws the matching legend.
 * PaintBranchColours and PaintBranchLegend each derive the span from the same values with
 * ValueSpan, so the ends of the legend agree with the colours on the tree. Both draw nothing when
 * no value is finite, and both restore the painter's state.
 */
#include "plot/draw/BranchColours.h"

#include "plot/draw/ColourScale.h"
#include "plot/layout/TreeAxis.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

std::vector<double> BranchValuesByChild(const THorizLines& horiz,
                                        const std::function<double(int child)>& valueOf) {
    std::vector<double> values;
    values.reserve(size_t(horiz.Count()));
    for (int k = 1; k <= horiz.Count(); ++k)
        values.push_back(valueOf(horiz.Line(k).TU));
    return values;
}

// The first finite value sets both ends and later ones widen them: NaN, 3, 1 gives low 1 and high
// 3.
TValueSpan ValueSpan(const std::vector<double>& values) {
    TValueSpan s;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        s.low = s.any ? std::min(s.low, v) : v;
        s.high = s.any ? std::max(s.high, v) : v;
        s.any = true;
    }
    return s;
}

QColor BranchColour(double value, const TValueSpan& span) {
    // Equal ends would make the division below 0 / 0.
    if (!(span.high > span.low)) return SequentialColour(0.5);
    // With a span from 2 to 6, the value 3 lies at 0.25 of the scale.
    return SequentialColour((value - span.low) / (span.high - span.low));
}

void PaintBranchColours(QPainter& canvas, const THorizLines& horiz,
                        const TBranchColouring& colouring, int treeWidth) {
    const TValueSpan span = ValueSpan(colouring.values);
    if (!span.any) return;
    canvas.save();
    // Stops at the shorter of the two, so surplus values are ignored too.
    const size_t n = std::min(colouring.values.size(), size_t(horiz.Count()));
    for (size_t k = 0; k < n; ++k) {
        const double v = colouring.values[k];
        if (!std::isfinite(v)) continue;
        // This index counts from 0, whereas Line(k) in BranchValuesByChild counts from 1.
        const THorizLine& h = horiz[int(k)];
        // a little wider than the tree, so that the colour reads on thin lines
        canvas.setPen(
            QPen(BranchColour(v, span), std::max(2, treeWidth + 1), Qt::SolidLine, Qt::FlatCap));
        canvas.drawLine(h.x1, h.Y, h.x2, h.Y);
    }
    canvas.restore();
}

void PaintBranchLegend(QPainter& canvas, const TBranchColouring& colouring, int width, int top) {
    const TValueSpan span = ValueSpan(colouring.values);
    if (!span.any) return;
    canvas.save();
    // The font must be set on the canvas before the bar is measured, as ColourBarWidth reads it
    // from there.
    QFont font("Arial");
    font.setPointSize(9);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    // The tiny floor keeps the range above zero when all values are equal.
    const double step = RoundStep(std::max(span.high - span.low, 1e-300), 10);
    const TColourBar bar{QString::fromStdString(colouring.title),
                         QString::fromStdString(TickText(span.low, step / 10)),
                         QString::fromStdString(TickText(span.high, step / 10)), false};
    constexpr int kBar = 100;
    const int height = QFontMetrics(font, canvas.device()).height() + 6;
    const int used = ColourBarWidth(canvas, bar, kBar);
    // Leaves 8 pixels at the right: a legend of 180 on a canvas of 400 starts at 212. One too wide
    // for the canvas starts at 0.
    DrawColourBar(canvas, bar, std::max(0, width - used - 8), top, kBar, height);
    canvas.restore();
}
