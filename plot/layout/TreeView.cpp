/*
 * Applies zoom and pan to a tree's scale and works out new views that stay within bounds. Zooming
 * limits the factor first, then moves the offset so that the spot under the pointer holds still,
 * and last clamps the offsets to what the new zoom allows. Rows and levels are zoomed
 * independently.
 */
#include "plot/layout/TreeView.h"

#include <algorithm>
#include <cmath>

// The factors multiply what is already in the scale, so this must be applied once to a fresh
// scale. The view's scroll is not applied here.
void ApplyTreeView(TTreeScale& s, const TTreeView& view) {
    s.FactY *= view.rows;
    s.RowZoom *= view.rows;
    s.FactX *= view.levels;
    s.xMargin -= view.panX;
}

int MaxTreeScroll(const TTreeViewBox& box, const TTreeView& view) {
    const double pitch = box.pitch * view.rows;
    if (box.nOTUs * pitch <= box.height - (box.top - box.yMargin)) return 0;
    // The furthest scroll brings the last row to where the first one was: 50 OTUs at a pitch of 20
    // give 980.
    return std::max(0, static_cast<int>(std::lround((box.nOTUs - 1.0) * pitch)));
}

int MaxTreePan(const TTreeViewBox& box, const TTreeView& view) {
    return std::max(0, static_cast<int>(std::lround(box.width * (view.levels - 1))));
}

TTreeView ClampTreeView(const TTreeViewBox& box, TTreeView view) {
    // The limits depend on the zoom factors, so those must be final before this call. Neither
    // limit is below 0, as std::clamp needs.
    view.scroll = std::clamp(view.scroll, 0, MaxTreeScroll(box, view));
    view.panX = std::clamp(view.panX, 0, MaxTreePan(box, view));
    return view;
}

double FitRowsFactor(const TTreeViewBox& box) {
    const double shown = box.height - box.top - box.yMargin;
    if (box.nOTUs <= 0 || shown <= 0) return 1;
    // Capped at 1, so as the lower zoom limit it never forces a small tree to be enlarged;
    // FitTreeView does enlarge, up to kMaxRows.
    return std::min(1.0, shown / ((box.nOTUs + 1.0) * box.pitch));
}

TTreeView FitTreeView(const TTreeViewBox& box) {
    const double shown = box.height - box.top - box.yMargin;
    TTreeView view;
    if (box.nOTUs > 0 && shown > 0)
        view.rows = std::min(kMaxRows, shown / ((box.nOTUs + 1.0) * box.pitch));
    return view;
}

TTreeView ZoomRowsAt(const TTreeViewBox& box, const TTreeView& view, double factor, int y) {
    TTreeView zoomed = view;
    zoomed.rows = std::clamp(view.rows * factor, FitRowsFactor(box), kMaxRows);
    // The ratio comes from the limited zoom, not from the requested factor; otherwise the view
    // would drift when zooming on at a limit.
    const double r = zoomed.rows / view.rows;
    // the drawing's pixels below the top margin grow by r: the one under y stays under y
    zoomed.scroll = static_cast<int>(std::lround((y + view.scroll - box.top) * r + box.top - y));
    return ClampTreeView(box, zoomed);
}

TTreeView ZoomLevelsAt(const TTreeViewBox& box, const TTreeView& view, double factor, int x) {
    TTreeView zoomed = view;
    zoomed.levels = std::clamp(view.levels * factor, 1.0, kMaxLevels);
    const double r = zoomed.levels / view.levels;
    // the drawing's pixels right of the left margin grow by r: the one under x stays under x
    zoomed.panX =
        static_cast<int>(std::lround((x + view.panX - box.xMargin) * r + box.xMargin - x));
    // Near an edge the clamp wins over holding the spot under x; at levels 1 the pan is always 0.
    return ClampTreeView(box, zoomed);
}
