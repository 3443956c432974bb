/*
 * Maps numbers to colours by linear interpolation between fixed stops, and draws a bar showing
 * such a scale. DivergingColour and SequentialColour differ in their stops and range and share
 * Interpolate. ColourBarWidth and DrawColourBar go through the same items with the same gaps and
 * font, so a change to the layout of one must be made in the other.
 */
#include "plot/draw/ColourScale.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
struct Stop {
    double t;
    int r, g, b;
};

// Needs at least two stops, in rising order of t. On the sequential scale t = 0.6 falls between
// the stops 0.5 and 0.75, so u = 0.4 and red is 33 + 0.4 * 61 = 57.4, rounded to 57.
QColor Interpolate(const Stop* stops, size_t n, double t) {
    t = std::clamp(t, stops[0].t, stops[n - 1].t);
    size_t k = 1;
    // The first condition keeps k on the last stop at most.
    while (k + 1 < n && t > stops[k].t)
        ++k;
    const Stop &a = stops[k - 1], &b = stops[k];
    const double u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
    auto mix = [u](int x, int y) { return int(std::lround(x + u * (y - x))); };
    return QColor(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

constexpr int kGap = 6;
} // namespace

QColor DivergingColour(double t) {
    static constexpr std::array<Stop, 5> stops = {{{-1, 33, 102, 172},
                                                   {-0.5, 146, 197, 222},
                                                   {0, 247, 247, 247},
                                                   {0.5, 244, 165, 130},
                                                   {1, 178, 24, 43}}};
    // Infinities take the colour of their end; NaN fails the comparison and gets the low end.
    if (!std::isfinite(t)) t = t > 0 ? 1 : -1;
    return Interpolate(stops.data(), stops.size(), t);
}

QColor SequentialColour(double t) {
    static constexpr std::array<Stop, 5> stops = {{{0, 68, 1, 84},
                                                   {0.25, 59, 82, 139},
                                                   {0.5, 33, 145, 140},
                                                   {0.75, 94, 201, 98},
                                                   {1, 253, 231, 37}}};
    if (!std::isfinite(t)) t = t > 0 ? 1 : 0;
    return Interpolate(stops.data(), stops.size(), t);
}

int ColourBarWidth(QPainter& canvas, const TColourBar& scale, int barWidth) {
    QFontMetrics m(canvas.font(), canvas.device());
    return m.horizontalAdvance(scale.title) + kGap + m.horizontalAdvance(scale.low) + kGap +
           barWidth + kGap + m.horizontalAdvance(scale.high);
}

void DrawColourBar(QPainter& canvas, const TColourBar& scale, int left, int top, int barWidth,
                   int height) {
    QFontMetrics m(canvas.font(), canvas.device());
    // Centres the text in the height: with height 20, ascent 12 and descent 4 the baseline is 14
    // below top, and the text reaches from 2 to 18.
    const int baseline = top + (height + m.ascent() - m.descent()) / 2;
    int x = left;
    canvas.drawText(x, baseline, scale.title);
    x += m.horizontalAdvance(scale.title) + kGap;
    canvas.drawText(x, baseline, scale.low);
    x += m.horizontalAdvance(scale.low) + kGap;
    // The bar takes the middle half of the height, and at least one pixel.
    const int barTop = top + height / 4, barHeight = std::max(1, height / 2);
    canvas.save();
    canvas.setPen(Qt::NoPen);
    for (int i = 0; i < barWidth; ++i) {
        // The first column gets 0 and the last exactly 1; a bar one pixel wide shows the middle
        // instead of dividing by zero. A diverging scale stretches this to -1 to 1.
        const double u = barWidth > 1 ? double(i) / (barWidth - 1) : 0.5;
        canvas.setBrush(scale.diverging ? DivergingColour(2 * u - 1) : SequentialColour(u));
        canvas.drawRect(x + i, barTop, 1, barHeight);
    }
    // Brings back the caller's pen, which the frame needs after the columns were filled without
    // one.
    canvas.restore();
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(x - 1, barTop - 1, barWidth + 1, barHeight + 1); // a frame around the bar
    canvas.restore();
    x += barWidth + kGap;
    canvas.drawText(x, baseline, scale.high);
}
