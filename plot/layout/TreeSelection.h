#pragma once
#include "core/PointArrays.h"
#include "plot/layout/FindSegment.h"
#include "plot/layout/FrameWeights.h"
#include "plot/layout/SegmentIndex.h"
#include "plot/layout/TreeSegments.h"
#include "plot/layout/VisFrames.h"
#include "tree/ClusterSets.h"

#include <functional>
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

// What differs between the plots that pick points: the proportion along a branch, how branches
// name the rows of their nodes, where the root's segment is, and how the path between a marked
// start and end is built. The defaults are the tree plot's but for the path, which
// TreePlotRules adds.
struct TPickRules {
    TBranchProportion proportion = LinearProportion;
    int htuOffset = kTreePlotHTUOffset;
    bool rootFirst = false; // the root is vertical segment 1, not the last one
    std::function<void(TVisSeqList& seq, const THorizLines& horiz, const TVertLines& vert,
                       int scroll)>
        buildPath;
};

// The tree plot: straight proportions, paths down the tree (BuildPath on these clusters).
TPickRules TreePlotRules(const TSet_matrix& Clusters);
// The additive-tree plot: eased proportions, paths through the nearest common node.
TPickRules GraphPlotRules();

// Point mode starts on the root: the last node drawn, or the first with `rootFirst`.
void StartPointMode(TTreeSelection& sel, const TVertLines& vert, bool rootFirst = false);
// Sequence mode starts with an empty path, waiting for the starting point.
void StartSequenceMode(TTreeSelection& sel);
void EndModes(TTreeSelection& sel);

// A button pressed at (x, y). In point mode it starts a drag when it is near the circle; in
// sequence mode on a path of just its two ends it clears the path and starts marking again
// (returns true: the window shows "Mark starting point").
bool PressOnTree(TTreeSelection& sel, int x, int y);
// The circle dragged to (x, y).
void DragTo(TTreeSelection& sel, int x, int y);

// The drag followed live: over a segment (as FindSegment finds it) the point takes its place on
// the tree and its shape is pending, so that the visualization follows the pointer; elsewhere
// the circle follows the pointer and the shape stays the last one on the tree. With an `index`
// of the segments, the segments are found through it (FindSegmentIndexed): only those it holds.
void DragAlongTree(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                   const TVertLines& vert, TBranchProportion proportion,
                   const TSegmentIndex* index = nullptr);

enum class TTreeRelease {
    Nothing,      // no mode, or the release hit no segment
    PointDropped, // the point moved onto a segment
    StartMarked,  // the starting point is marked: "Mark ending point"
    PathBuilt     // the ending point is marked and the path built
};

// A left or middle button released at (x, y) (the right button opens the options instead).
TTreeRelease ReleaseOnTree(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                           const TVertLines& vert, const TSet_matrix& Clusters, int scroll);
// The same with the rules of any plot, the segments found through `index` when given.
TTreeRelease ReleaseOnPlot(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                           const TVertLines& vert, const TPickRules& rules, int scroll,
                           const TSegmentIndex* index = nullptr);

// The pending shape computation of a paint: the point's spline (point mode) or every frame not
// yet computed (sequence mode) and CurrentCoeffs := the last frame's, or the identity while the
// path is empty. Clears ShapePending.
void ComputeShapes(TTreeSelection& sel, const THorizLines& horiz, const TTreeShapeInputs& in,
                   int htuOffset = kTreePlotHTUOffset);
