#pragma once
#include "core/PointArrays.h"
#include "plot/layout/FindSegment.h"
#include "plot/layout/FrameWeights.h"
#include "plot/layout/SegmentIndex.h"
#include "plot/layout/TreeSegments.h"

// The starting form of the additive-tree plot: a node whose shape the visualization deforms
// from instead of the reference. It is shown while the "Starting form" item is checked, starts
// on the root and is dragged from node to node (a drop anywhere else leaves it where it was).
struct TGraphStart {
    explicit TGraphStart(int nLM);

    bool Shown = false;         // "Starting form" is checked
    TTreePoint StartPoint;      // number 0 while none was chosen
    Txy StartCoeffs;            // nLM + 3 rows: the spline onto the starting form's shape
    bool StartPending = false;  // the next paint recomputes StartCoeffs
    bool StartDragging = false; // the dot follows the mouse
};

// "Starting form" toggled: checked the first time, the form is placed on the root (vertical
// segment 1, the middle of its bar); checking again restores the last one. Either way its
// shape is recomputed. Returns whether it is now shown.
bool ToggleStartingForm(TGraphStart& start, const TVertLines& vert);

// A press at (x, y): within |dx| + |dy| < 5 of the shown dot it starts dragging the dot, and the
// press does nothing else (returns true).
bool PressOnStart(TGraphStart& start, int x, int y);
void DragStartTo(TGraphStart& start, int x, int y);

// A release while dragging: over a node's bar the form moves onto that node (the middle of its
// bar) and its shape is pending (returns true); over a branch or nothing the dot goes on
// following the mouse. With an `index` of the segments only the nodes it holds are tried (none
// inside a collapsed clade).
bool ReleaseStart(TGraphStart& start, int x, int y, const TVertLines& vert,
                  const TSegmentIndex* index = nullptr);

// The pending computation of a paint: StartCoeffs from the node's row of HTUWeightMatrix.
// Returns the node's HTU number (the picture to show behind it), 0 when nothing was pending.
int ComputeStart(TGraphStart& start, const TTreeShapeInputs& in);
