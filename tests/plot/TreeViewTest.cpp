// The zoom and pan of a tree plot's view, against hand-worked pixels of the plain drawing.
#include "plot/layout/TreeView.h"
#include "plot/draw/TreeDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// 10 rows 20 pixels apart below 30 pixels of margin and axis, in a box 400 x 200.
TTreeViewBox Box() {
    TTreeViewBox b;
    b.nOTUs = 10;
    b.pitch = 20;
    b.top = 30;
    b.yMargin = 5;
    b.xMargin = 5;
    b.width = 400;
    b.height = 200;
    return b;
}

// The pixel row of row k (1 at the top) on the screen: top + k pitches, less the scroll.
double RowPixel(const TTreeViewBox& b, const TTreeView& v, int k) {
    return b.top + k * b.pitch * v.rows - v.scroll;
}
} // namespace

// The row under the pointer stays under it, wherever the pointer is and however the zoom
// goes, as long as the scroll stays in range.
TEST(TreeView, RowsZoomKeepsTheRowUnderThePointer) {
    const TTreeViewBox b = Box();
    struct Case {
        double rows;
        int scroll, y;
        double factor;
    };
    const Case cases[] = {{1, 0, 110, 1.25},
                          {1, 40, 90, 2},
                          {2, 100, 60, 0.8},
                          {3, 200, 150, 1.5},
                          {1.5, 60, 70, 0.7}};
    for (const Case& c : cases) {
        TTreeView v;
        v.rows = c.rows;
        v.scroll = c.scroll;
        const double row = (c.y + c.scroll - b.top) / (b.pitch * c.rows); // rows from the top
        const TTreeView z = ZoomRowsAt(b, v, c.factor, c.y);
        EXPECT_DOUBLE_EQ(z.rows, c.rows * c.factor);
        EXPECT_NEAR(b.top + row * b.pitch * z.rows - z.scroll, c.y, 0.5) << c.rows << " " << c.y;
    }
}

TEST(TreeView, LevelsZoomKeepsTheLevelUnderThePointer) {
    const TTreeViewBox b = Box();
    TTreeView v;
    // x = xMargin + u FactX levels - panX for a point u of the plain drawing
    for (const auto& [factor, x] : {std::pair{1.25, 200}, {2.0, 50}, {0.8, 100}, {3.0, 390}}) {
        const double u = (x + v.panX - b.xMargin) / v.levels;
        const TTreeView z = ZoomLevelsAt(b, v, factor, x);
        EXPECT_NEAR(b.xMargin + u * z.levels - z.panX, x, 0.5) << factor << " " << x;
        v = z;
    }
    // never narrower than plain: zoomed out fully, no pan is left
    const TTreeView out = ZoomLevelsAt(b, v, 0.01, 100);
    EXPECT_EQ(out.levels, 1);
    EXPECT_EQ(out.panX, 0);
}

// The fit puts the last row's band (n + 1 pitches) in the box between the top and the margin;
// the rows never zoom out past it, nor in past kMaxRows.
TEST(TreeView, FitAndBounds) {
    const TTreeViewBox b = Box();
    const TTreeView fit = FitTreeView(b);
    EXPECT_DOUBLE_EQ(fit.rows, (200 - 30 - 5) / (11.0 * 20));
    EXPECT_LE(RowPixel(b, fit, 11), 200 - 5 + 1e-9);
    EXPECT_EQ(MaxTreeScroll(b, fit), 0);
    EXPECT_DOUBLE_EQ(ZoomRowsAt(b, fit, 0.5, 100).rows, fit.rows);
    EXPECT_DOUBLE_EQ(ZoomRowsAt(b, fit, 1000, 100).rows, kMaxRows);
    // a small tree is fitted by growing its rows
    TTreeViewBox few = b;
    few.nOTUs = 2;
    EXPECT_DOUBLE_EQ(FitTreeView(few).rows, 165 / 60.0);
}

// Plain, the scroll goes as far as the plain scroll bar: the last row at the first's place.
TEST(TreeView, ScrollAndPanRanges) {
    const TTreeViewBox b = Box();
    EXPECT_EQ(MaxTreeScroll(b, TTreeView{}), 9 * 20);
    TTreeView v;
    v.rows = 2;
    EXPECT_EQ(MaxTreeScroll(b, v), 9 * 40);
    v.levels = 1.5;
    EXPECT_EQ(MaxTreePan(b, v), 200);
    v.scroll = 9999;
    v.panX = -3;
    const TTreeView c = ClampTreeView(b, v);
    EXPECT_EQ(c.scroll, 9 * 40);
    EXPECT_EQ(c.panX, 0);
}

// The view's scale: pitch and width grow by their factors, the pan moves every x alike.
TEST(TreeView, AppliedToAScale) {
    TTreeScale s = TreeScale(10, 400, 20, 5, 30, false);
    const Ticoords plain = s.MapPoint(0.4, 4);
    TTreeView v;
    v.rows = 1.5;
    v.levels = 2;
    v.panX = 70;
    ApplyTreeView(s, v);
    const Ticoords zoomed = s.MapPoint(0.4, 4);
    EXPECT_EQ(zoomed.x, 5 + std::lround((plain.x - 5) * 2.0) - 70);
    EXPECT_EQ(zoomed.y, 30 + std::lround((plain.y - 30) * 1.5));
}

// Labels thinned by their mean pitch, also below one pixel a row.
TEST(TreeView, LabelStrideOfRows) {
    auto rows = [](int n, double pitch) {
        std::vector<TTreeLabel> labels;
        for (int k = 0; k < n; ++k)
            labels.push_back({{0, int(std::lround(k * pitch))}, "t"});
        return labels;
    };
    EXPECT_EQ(LabelStrideOf(rows(1, 5), 12), 1u);
    EXPECT_EQ(LabelStrideOf(rows(10, 20), 12), 1u);
    EXPECT_EQ(LabelStrideOf(rows(10, 5), 12), 3u);       // 9 rows over 45 pixels: 12 / 5
    EXPECT_EQ(LabelStrideOf(rows(1001, 0.1), 12), 120u); // 1000 rows over 100 pixels
    EXPECT_EQ(LabelStrideOf(rows(50, 0), 12), 50u);      // all on one pixel row: one label
}
