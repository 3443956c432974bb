/*
 * Replaces the plain axis of a laid-out tree by numbered ticks or a scale bar. NumberTreeAxis gets
 * a step from RoundStep, places values through the tree scale and labels them with TickText. It
 * reads the existing axis for its length and position, so the layout must have set that first.
 */
#include "plot/layout/TreeAxis.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kTickLength = 5;
constexpr int kTextGap = 3;
constexpr int kPixelsPerNumber = 70;
} // namespace

int TreeAxisBand(TTreeAxis axis, int rowPitch) {
    switch (axis) {
    case TTreeAxis::Numbers:
        return 2 * rowPitch;
    case TTreeAxis::ScaleBar:
        return rowPitch;
    default:
        return 0;
    }
}

double RoundStep(double span, int maxSteps) {
    if (!(span > 0) || !std::isfinite(span)) return 0;
    const double raw = span / std::max(1, maxSteps);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The smallest fitting multiple wins: span 0.9 in at most 4 steps gives raw 0.225 and power
    // 0.1, so 0.1 and 0.2 are too small and 0.5 is returned. The tolerance keeps rounding error
    // from rejecting an exact fit.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-12)) return m * power;
    return 10 * power;
}

std::string TickText(double value, double step) {
    // Setting a tiny value to 0 also drops its minus sign, which would otherwise be printed.
    if (std::abs(value) < step * 1e-9) value = 0;
    // Step 0.05 gives 2 decimals and step 50 gives none. The small addition keeps a power of ten
    // whose logarithm comes out slightly low from gaining a decimal. The step must be positive.
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return Format("%.*f", decimals, value);
}

void NumberTreeAxis(TDendrogram& d, const TTreeScale& s, int n, double v0, double v1,
                    TTreeAxis axis, const std::string& title) {
    const double span = std::abs(v1 - v0);
    if (axis == TTreeAxis::Ticks || !(span > 0) || !std::isfinite(span)) return;
    const double y = n + 0.9;
    auto at = [&](double value) { return s.MapPoint((value - v0) / (v1 - v0), y); };
    const int rowPitch = int(std::lround(s.FactY / s.RowZoom)); // the title's band is plain
    d.ticks.clear();
    if (axis == TTreeAxis::ScaleBar) {
        const double step = RoundStep(span, 4);
        // The bar runs from v0 toward v1 in either direction: from 0.8 to 0 the step is 0.2 and
        // the bar ends at 0.6, a quarter of the way along.
        const double end = v0 + (v1 > v0 ? step : -step);
        d.axis = {at(v0), at(end)};
        for (Ticoords p : {d.axis.from, d.axis.to})
            d.ticks.push_back({{p.x, p.y - kTickLength}, {p.x, p.y + kTickLength}});
        d.axisTexts.push_back(
            {{(d.axis.from.x + d.axis.to.x) / 2, d.axis.from.y - kTickLength - kTextGap},
             TickText(step, step)});
        return;
    }
    const int length = std::abs(d.axis.to.x - d.axis.from.x);
    const double step = RoundStep(span, std::max(1, length / kPixelsPerNumber));
    const double lo = std::min(v0, v1), hi = std::max(v0, v1);
    // Ticks are computed as k * step, so rounding errors do not add up along the axis. The
    // tolerances keep a tick that falls exactly on either end.
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + step * 1e-9; k += 1) {
        const Ticoords p = at(k * step);
        d.ticks.push_back({p, {p.x, p.y + kTickLength}});
        d.axisTexts.push_back({{p.x, p.y - kTextGap}, TickText(k * step, step)});
    }
    const int left = std::min(d.axis.from.x, d.axis.to.x);
    d.axisTitle = {{left, d.axis.from.y - kTextGap - rowPitch}, title};
}
