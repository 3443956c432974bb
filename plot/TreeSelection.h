#pragma once
#include "core/PointArrays.h"
#include "plot/FindSegment.h"
#include "plot/FrameWeights.h"
#include "plot/TreeSegments.h"
#include "plot/VisFrames.h"
#include "tree/ClusterSets.h"

#include <memory>

// What the user has picked on the tree plot: one point (point mode, a circle dragged from
// segment to segment) or a path from a starting to an ending point (sequence mode), and the
// spline of the shape the visualization shows now. The window turns mouse events into the
// calls below and repaints; the paint computes what ShapePending asks for.
struct TTreeSelection {
    explicit TTreeSelection(int nLM);

    bool PointMode = false;
    bool SequenceMode = false;
    bool Marking = false;      // the next hits are the starting and the ending point
    bool Dragging = false;     // the point circle follows the mouse
    bool ShapePending = false; // the next paint computes the shapes
    TTreePoint Selection;      // the point of point mode, y in screen pixels
    std::unique_ptr<TVisSeqList> SeqList;
    Txy CurrentCoeffs; // nLM + 3 rows
};

// Point mode starts on the root, the last node drawn.
void StartPointMode(TTreeSelection& sel, const TVertLines& vert);
// Sequence mode starts with an empty path, waiting for the starting point.
void StartSequenceMode(TTreeSelection& sel);
void EndModes(TTreeSelection& sel);

// A button pressed at (x, y). In point mode it starts a drag when it is near the circle; in
// sequence mode on a path of just its two ends it clears the path and starts marking again
// (returns true: the window shows "Mark starting point").
bool PressOnTree(TTreeSelection& sel, int x, int y);
// The circle dragged to (x, y).
void DragTo(TTreeSelection& sel, int x, int y);

enum class TTreeRelease {
    Nothing,      // no mode, or the release hit no segment
    PointDropped, // the point moved onto a segment
    StartMarked,  // the starting point is marked: "Mark ending point"
    PathBuilt     // the ending point is marked and the path built
};

// A left or middle button released at (x, y) (the right button opens the options instead).
TTreeRelease ReleaseOnTree(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                           const TVertLines& vert, const TSet_matrix& Clusters, int scroll);

// The pending shape computation of a paint: the point's spline (point mode) or every frame not
// yet computed (sequence mode) and CurrentCoeffs := the last frame's, or the identity while the
// path is empty. Clears ShapePending.
void ComputeShapes(TTreeSelection& sel, const THorizLines& horiz, const TTreeShapeInputs& in);
