/*
 * Keeps the starting form's dot and its spline in step with the mouse. Toggling and dropping only
 * mark the spline as pending, and ComputeStart does the work at the next paint. During a drag the
 * dot's pixels change but its node number does not, so the shape stays that of the last node.
 */
#include "plot/layout/GraphStart.h"

#include <cstdlib>

TGraphStart::TGraphStart(int nLM) : StartCoeffs(nLM + 3) {
    IdentityCoefficients(StartCoeffs);
}

namespace {
TTreePoint NodePoint(const TVertLines& vert, int number) {
    const TVertLine& v = vert.Line(number);
    return {true, number, 1.0, v.X, (v.y1 + v.y2) / 2};
}
} // namespace

bool ToggleStartingForm(TGraphStart& start, const TVertLines& vert) {
    start.Shown = !start.Shown;
    start.StartDragging = false;
    if (start.Shown) {
        // Number 0 means that no node was chosen yet; otherwise the earlier choice is kept.
        if (start.StartPoint.number == 0) start.StartPoint = NodePoint(vert, 1);
        start.StartPending = true;
    }
    return start.Shown;
}

bool PressOnStart(TGraphStart& start, int x, int y) {
    if (!start.Shown) return false;
    const TTreePoint& p = start.StartPoint;
    // Offsets of 3 and 1 pixels grab the dot, 3 and 2 do not.
    start.StartDragging = std::abs(x - p.x) + std::abs(y - p.y) < 5;
    return start.StartDragging;
}

void DragStartTo(TGraphStart& start, int x, int y) {
    if (!start.StartDragging) return;
    start.StartPoint.x = x;
    start.StartPoint.y = y;
}

bool ReleaseStart(TGraphStart& start, int x, int y, const TVertLines& vert,
                  const TSegmentIndex* index) {
    if (!start.StartDragging) return false;
    // Only nodes are tried: where a branch meets the middle of a bar, the dot is on the node.
    TTreePoint hit;
    if (index)
        hit.number = FindNodeIndexed(*index, vert, x, y);
    else if (!FindSegment(THorizLines(), vert, x, y, hit))
        return false;
    // Returning before StartDragging is cleared keeps the drag alive after a miss.
    if (hit.number == 0) return false;
    start.StartPoint = NodePoint(vert, hit.number);
    start.StartPending = true;
    start.StartDragging = false;
    return true;
}

int ComputeStart(TGraphStart& start, const TTreeShapeInputs& in) {
    if (!start.StartPending || start.StartPoint.number == 0) return 0;
    TVect scores;
    PointWeights(true, start.StartPoint.number, 1.0, THorizLines(), in, scores,
                 kGraphPlotHTUOffset);
    ScoresToCoefficients(in, scores, start.StartCoeffs);
    // Cleared only once the coefficients are in place.
    start.StartPending = false;
    return start.StartPoint.number;
}
