#pragma once
#include "plot/layout/TreeScale.h"

// How a tree plot window shows its tree: the rows' pitch and the levels' width as factors of the
// plain drawing, the pan to the left in pixels and the vertical scroll in pixels. The plain
// drawing (factors 1, no pan, no scroll) is the tree as the figures draw it.
struct TTreeView {
    double rows = 1;   // the row pitch's factor
    double levels = 1; // the factor of the tree's width (levels and labels), at least 1
    int panX = 0;      // pixels the drawing is moved left
    int scroll = 0;    // pixels the drawing is moved up

    bool operator==(const TTreeView&) const = default;
};

// The bounds of the factors: the rows from a fit of the whole tree (or less than plain) up to
// kMaxRows, the levels from plain up to kMaxLevels.
inline constexpr double kMaxRows = 20;
inline constexpr double kMaxLevels = 20;

// The scale of the plain drawing as the view shows it: rows `rows` times as far apart (a pitch
// below one pixel when the whole of a large tree is shown), the width `levels` times as wide and
// moved left by panX (the scroll is the scale's own).
void ApplyTreeView(TTreeScale& s, const TTreeView& view);

// The plot's rows and the paint box the view is for: `pitch` the plain row pitch, `top` the
// pixels above the rows (the margin and the axis's band), `yMargin` the margin below them.
struct TTreeViewBox {
    int nOTUs = 0;
    int pitch = 1;
    int top = 0;
    int yMargin = 0;
    int xMargin = 0;
    int width = 0;
    int height = 0;
};

// The largest scroll: none while the n rows fit the box below the axis's band, else up to the
// last row's place at the top, as the plain scroll bar does. The largest pan: the widened
// drawing's excess over the box's width.
int MaxTreeScroll(const TTreeViewBox& box, const TTreeView& view);
int MaxTreePan(const TTreeViewBox& box, const TTreeView& view);

// The view with its scroll and pan brought into range.
TTreeView ClampTreeView(const TTreeViewBox& box, TTreeView view);

// The rows' factor that shows every row in the box's height (the plain factor, 1, at most).
double FitRowsFactor(const TTreeViewBox& box);

// "Fit to window": every row in the box, plain width, no pan, no scroll.
TTreeView FitTreeView(const TTreeViewBox& box);

// The view zoomed by `factor` around the pixel (x, y) of the box: the rows' pitch (vertical) or
// the tree's width (horizontal), the scroll or pan moved so that the drawing under (x, y) stays
// there; the factors kept within their bounds, then the view clamped.
TTreeView ZoomRowsAt(const TTreeViewBox& box, const TTreeView& view, double factor, int y);
TTreeView ZoomLevelsAt(const TTreeViewBox& box, const TTreeView& view, double factor, int x);
