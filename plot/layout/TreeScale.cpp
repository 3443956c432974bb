/*
 * Sets up the scale that takes plot coordinates to pixels, and the scroll range that goes with it.
 * TreeScale lays out the plain scale first and then lets FitLabelColumn squeeze the tree if the
 * labels need more room; MapPoint reads the result. Row pitches are checked before use, and one
 * out of range raises an exception.
 */
#include "plot/layout/TreeScale.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cstdlib>

namespace {
void checkPitch(int rowPitch) {
    if (rowPitch < 1 || rowPitch > 32767)
        throw ElmkException(
            Format("Row pitch of %d pixels is out of range (1 .. 32767)", rowPitch));
}
} // namespace

Ticoords TTreeScale::MapPoint(double X, double Y) const {
    std::int32_t gy = nearest(FactY * (max_y - Y)) + yMargin - scroll;
    double x = X;
    // With max_x = 1.2, the root end 0 goes to 1.2, the OTUs at 1 go to 0.2, and a label anchor at
    // 1.01 goes to 0.01.
    if (flipped) x = X > 1 ? X - 1 : max_x - X;
    std::int32_t gx = nearest(FactX * (x - min_x)) + xMargin;
    return {gx, gy};
}

int RowPitch(int labelHeight, int dpiY) {
    // The character height is rounded to whole pixels before the half is added: 9 points at 96 dpi
    // are 12 pixels, giving a pitch of 18.
    return nearest(1.5 * nearest(labelHeight * dpiY / 72.0));
}

// The labels start at x = 1.01 (a dendrogram's anchor; an additive tree's tips are at x <= 1).
void FitLabelColumn(TTreeScale& s, int width, int labelPixels) {
    constexpr double kLabelStart = 1.01;
    const double room = width - 2.0 * s.xMargin;
    if (room <= 0 || labelPixels <= (s.max_x - kLabelStart) * s.FactX) return;
    const double label = std::min<double>(labelPixels, room * 2 / 3);
    // The tree gets what the labels leave. With room 600, min_x 0 and labels of 200 pixels, FactX
    // becomes 400 / 1.01, about 396, and max_x about 1.515, so the whole range still fills the 600
    // pixels.
    s.FactX = (room - label) / (kLabelStart - s.min_x);
    s.max_x = kLabelStart + label / s.FactX;
    s.range_x = s.max_x - s.min_x;
}

TTreeScale TreeScale(int nOTUs, int width, int rowPitch, int xMargin, int yMargin, bool flipped,
                     int scroll, int labelPixels) {
    checkPitch(rowPitch);
    TTreeScale s;
    s.min_y = 1;
    s.max_y = nOTUs + 1;
    s.min_x = 0;
    s.max_x = 1.2;
    s.range_x = s.max_x - s.min_x;
    s.range_y = s.max_y - s.min_y;
    s.FactX = (width - 2.0 * xMargin) / std::abs(s.range_x);
    s.FactY = rowPitch;
    s.xMargin = xMargin;
    s.yMargin = yMargin;
    s.scroll = scroll;
    s.flipped = flipped;
    FitLabelColumn(s, width, labelPixels);
    return s;
}

TTreeScrollBar TreeScrollBar(int nOTUs, int rowPitch, int plotHeight) {
    checkPitch(rowPitch);
    TTreeScrollBar bar;
    // The product is taken in 64 bits, as many rows at a large pitch could overflow an int.
    if (static_cast<long long>(nOTUs) * rowPitch <= plotHeight) return bar;
    bar.visible = true;
    bar.maximum = nearest((nOTUs - 1.0) * rowPitch);
    bar.smallStep = rowPitch;
    bar.largeStep = nearest(5.0 * rowPitch);
    return bar;
}
