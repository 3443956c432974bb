#pragma once
#include "core/PointArrays.h"
#include "plot/layout/Dendrogram.h"
#include "plot/layout/FindSegment.h"
#include "plot/layout/VisFrames.h"
#include "session/Workspace.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the batch front end writes about points of the fitted tree (ultrametric or additive).
struct TreeShapeRequests {
    std::vector<std::string> shapeAt; // points named as htu:K, otu:K, otu:NAME, branch:NODE:P
    std::string sequence;             // "FROM,TO", or empty
    std::string start;                // the starting form on an additive tree: htu:K, or empty
};

// The requested shapes, checked and computed, before anything is written.
struct TreeShapePlan {
    struct Point {
        std::string where;    // as given
        std::string fileName; // where with ':' and path separators turned into '-'
        Txy W;                // the spline from the consensus onto the point's shape
        int htu = 0;          // the node of an additive tree the point lies on (htu:K), else 0
    };
    bool additive = false;
    std::vector<Point> points;
    std::unique_ptr<TVisSeqList> sequence; // every frame's Coeff computed; null when not asked
    int startNode = 0;                     // the starting form's node (HTU number); 0: none
    Txy StartCoeffs;                       // the spline onto the starting form's shape

    bool empty() const { return points.empty() && !sequence && startNode == 0; }
};

// The segments of the fitted tree as its tree plot lays them out, and how their branches name the
// HTU rows (the offset of FrameWeights); `fitted` is false, and `d` empty, before a fit.
struct FittedTreeSegments {
    TDendrogram d;
    int htuOffset = 0;
    bool fitted = false;
};
FittedTreeSegments TreeSegmentsOfFit(const Workspace& ws);

// The path between two points of those segments as the tree plot builds it: down the tree on an
// ultrametric tree, through the nearest common node on an additive tree; null when the tree has
// none (an ultrametric `to` that does not lie below `from`). The frames' shapes are not computed.
std::unique_ptr<TVisSeqList> FittedTreePath(const Workspace& ws, const FittedTreeSegments& t,
                                            const TTreePoint& from, const TTreePoint& to);

// Every point, the path and the starting form, checked and computed. On an ultrametric tree a
// sequence runs down the tree; on an additive tree between any two points, through their
// nearest common node. A bad one raises ElmkException naming its argument.
TreeShapePlan PlanTreeShapes(const Workspace& ws, const TreeShapeRequests& requests);

// The same checks on the tree as read, before the data are fitted: every point, the path and the
// starting form are named on it, nothing is computed. Does nothing without a tree.
void CheckTreeShapes(const Workspace& ws, const TreeShapeRequests& requests);

// Writes shape-<name>.lmk for every point and, for a sequence, sequence.lmk with the shape of
// every picture of the animation ("Seq. 1", ...), all in the reference's frame: a starting form
// changes the frame shapes are drawn from, never the shapes written. `note` hears of the
// starting form, `wrote` of the path of each file.
void WriteTreeShapes(const Workspace& ws, const TreeShapePlan& plan, const std::string& outDir,
                     const std::function<void(const std::string&)>& note,
                     const std::function<void(const std::string&)>& wrote);
