/*
 * Paints a morphospace whose positions are already laid out in pixels, in layers: background,
 * frame, titles, tree, then OTUs and labels, the later ones covering the earlier. DrawMorphospace
 * sets the font once and the helpers measure with the canvas's current font, so they depend on
 * that call coming first. MorphospaceMargins is for use before the layout and measures with the
 * same LabelFont; its sums mirror the offsets used in the drawing helpers, so a change to one
 * needs a change to the other.
 */
#include "plot/draw/MorphospaceDrawing.h"

#include "core/NumberFormat.h"
#include "plot/options/PlotPens.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTickLength = 5;

QFont LabelFont(const TMorphospaceStyle& style) {
    QFont font("Arial");
    font.setPointSize(style.LabelHeight);
    return font;
}

// Drawing and measuring both go through this text, so DrawTitles reserves the width that DrawFrame
// really used.
QString TickText(double value, int decimals) {
    return QString::fromStdString(FixedPoint(value, 0, decimals));
}

void DrawFrame(QPainter& canvas, const TMorphospaceLayout& l, const TMorphospaceStyle& style) {
    canvas.setPen(QPen(ToQColor(style.AxesColor), 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRect(QPoint(l.left, l.top), QPoint(l.right, l.bottom)));
    const QFontMetrics metrics(canvas.font(), canvas.device());
    for (const TSpaceTick& t : l.xTicks) {
        canvas.drawLine(t.pixel, l.bottom, t.pixel, l.bottom + kTickLength);
        const QString text = TickText(t.value, l.tickDecimals);
        // Centres the number under its tick: a text 30 wide at pixel 100 starts at 85.
        canvas.drawText(t.pixel - metrics.horizontalAdvance(text) / 2,
                        l.bottom + kTickLength + metrics.ascent() + 1, text);
    }
    for (const TSpaceTick& t : l.yTicks) {
        canvas.drawLine(l.left - kTickLength, t.pixel, l.left, t.pixel);
        const QString text = TickText(t.value, l.tickDecimals);
        // The number ends 2 pixels left of the tick, and half the ascent brings its middle to the
        // tick's height.
        canvas.drawText(l.left - kTickLength - 2 - metrics.horizontalAdvance(text),
                        t.pixel + metrics.ascent() / 2 - 1, text);
    }
}

void DrawTitles(QPainter& canvas, const TMorphospaceLayout& l, const TMorphospaceTexts& texts) {
    const QFontMetrics metrics(canvas.font(), canvas.device());
    const QString x = QString::fromStdString(texts.xTitle);
    canvas.drawText((l.left + l.right - metrics.horizontalAdvance(x)) / 2,
                    l.bottom + kTickLength + 2 * metrics.height() + 2, x);
    const QString y = QString::fromStdString(texts.yTitle);
    int widest = 0;
    for (const TSpaceTick& t : l.yTicks)
        widest = std::max(widest, metrics.horizontalAdvance(TickText(t.value, l.tickDecimals)));
    canvas.save();
    // Rotated by -90 degrees the title runs upward from this origin, so the origin is its lower
    // end. With top 20, bottom 220 and a title 60 long, it starts at 150 and ends at 90, centred
    // on 120. The descent is subtracted because descenders now point right, towards the numbers.
    canvas.translate(l.left - kTickLength - widest - 6 - metrics.descent(),
                     (l.top + l.bottom + metrics.horizontalAdvance(y)) / 2);
    canvas.rotate(-90);
    canvas.drawText(0, 0, y);
    canvas.restore();
}

void DrawTree(QPainter& canvas, const TMorphospaceLayout& l, const TMorphospaceStyle& style) {
    canvas.setPen(QPen(ToQColor(style.TreeColor), style.TreeWidth));
    for (const TSpaceBranch& b : l.branches)
        canvas.drawLine(b.from.x, b.from.y, b.to.x, b.to.y);
    if (l.branches.empty()) return; // HTUs are drawn with their tree
    // Without an outline the box itself must be 2r + 1 wide: radius 2 gives 5 pixels, centred on
    // the point.
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(ToQColor(style.HtuColor));
    const int r = style.HtuRadius;
    for (const Ticoords& p : l.htus)
        canvas.drawEllipse(QRect(p.x - r, p.y - r, 2 * r + 1, 2 * r + 1));
}

void DrawLabel(QPainter& canvas, Ticoords p, int radius, const std::string& text) {
    const QFontMetrics metrics(canvas.font(), canvas.device());
    canvas.drawText(p.x + radius + 2, p.y - radius - 1 + metrics.ascent() / 2,
                    QString::fromStdString(text));
}

void DrawOtus(QPainter& canvas, const TMorphospaceLayout& l, const TMorphospaceStyle& style,
              const TMorphospaceTexts& texts) {
    const int r = style.OtuRadius;
    canvas.setPen(QPen(ToQColor(style.OtuColor), 1));
    canvas.setBrush(ToQColor(style.OtuColor));
    // The outline adds half a pixel on each side, so a box of 2r still gives a dot 2r + 1 wide, 9
    // for radius 4.
    for (const Ticoords& p : l.otus)
        canvas.drawEllipse(QRect(p.x - r, p.y - r, 2 * r, 2 * r));
    canvas.setPen(ToQColor(style.LabelColor));
    const std::vector<std::string>* labels = texts.otuLabels;
    // Stops at the shorter of the two lists, and draws no labels when none are given.
    for (std::size_t i = 0; labels && i < l.otus.size() && i < labels->size(); ++i)
        if (style.ShowLabels || int(i) == texts.selectedOtu)
            DrawLabel(canvas, l.otus[i], r, (*labels)[i]);
    // An index outside the layout's HTUs, such as -1, draws nothing; the text counts from 1, so
    // index 0 reads "HTU 1".
    if (texts.selectedHtu >= 0 && std::size_t(texts.selectedHtu) < l.htus.size())
        DrawLabel(canvas, l.htus[std::size_t(texts.selectedHtu)], style.HtuRadius,
                  "HTU " + std::to_string(texts.selectedHtu + 1));
}

} // namespace

std::string ComponentTitle(int component, double percent) {
    return "PC" + std::to_string(component + 1) + " (" + FixedPoint(percent, 0, 1) + "%)";
}

TSpaceMargins MorphospaceMargins(QPainter& canvas, const TMorphospaceStyle& style,
                                 const std::vector<std::string>* labels) {
    const QFontMetrics metrics(LabelFont(style), canvas.device());
    TSpaceMargins m;
    // Holds the tick, a number as wide as "-0.000" and the rotated title.
    m.left = kTickLength + 8 + metrics.horizontalAdvance("-0.000") + 2 * metrics.height();
    // The x title's baseline lies 2 text heights and 7 pixels below the frame, which leaves 6
    // pixels for its descenders.
    m.bottom = kTickLength + 8 + 2 * metrics.height();
    m.top = metrics.height();
    m.right = metrics.height();
    int widest = 0;
    for (std::size_t i = 0; labels && i < labels->size(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString((*labels)[i])));
    // DrawLabel starts a text radius + 2 right of its point, so 2 pixels remain beyond the longest
    // label: with radius 4 and width 60 it ends at 66 of 68.
    if (widest > 0) m.right = std::max(m.right, widest + style.OtuRadius + 4);
    return m;
}

void DrawMorphospace(QPainter& canvas, const TMorphospaceLayout& layout,
                     const TMorphospaceStyle& style, const TMorphospaceTexts& texts, int width,
                     int height) {
    // Restoring at the end gives the caller back its font, pen, brush and antialiasing.
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.fillRect(QRect(0, 0, width, height), ToQColor(style.BackgroundColor));
    canvas.setFont(LabelFont(style));
    DrawFrame(canvas, layout, style);
    DrawTitles(canvas, layout, texts);
    if (style.ShowTree) DrawTree(canvas, layout, style);
    DrawOtus(canvas, layout, style, texts);
    canvas.restore();
}
