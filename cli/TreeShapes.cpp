/*
 * Turns the names of points on a fitted tree into spline coefficients, and writes the shapes to
 * landmark files. PlanTreeShapes lays the tree out, finds each named point and computes its shape;
 * WriteTreeShapes later saves the finished plan. CheckTreeShapes runs the same naming step without
 * any shapes, so it can be called before the fit. The two kinds of tree differ in layout, naming
 * and paths, and ShapeTree hides this behind its two functions so that the rest is shared.
 */
#include "cli/TreeShapes.h"

#include "cli/WorkspaceShapes.h"
#include "core/ElmkException.h"
#include "io/SpecimenWriters.h"
#include "plot/devices/SequenceAnimation.h"
#include "plot/layout/Dendrogram.h"
#include "plot/layout/FrameWeights.h"
#include "plot/layout/GraphLayout.h"
#include "plot/layout/GraphPath.h"
#include "plot/layout/GraphStart.h"
#include "plot/layout/TreePoints.h"
#include "plot/layout/TreeSelection.h"
#include "tree/UltrametricFit.h"

#include <filesystem>

namespace {
// The pixels of the batch's layout only decide which frames of a path share a place.
constexpr int kLayoutWidth = 800;
constexpr int kLayoutPitch = 20;
constexpr int kLayoutMargin = 5;

// The segments the points of a fitted tree are named on, how its branches name their nodes,
// and how a path runs between two points (null when it cannot).
struct ShapeTree {
    TDendrogram d;
    // The default suits ultrametric trees; AdditiveTree replaces it. It must match the layout,
    // since the weights of a point are looked up with it.
    int htuOffset = kTreePlotHTUOffset;
    // The layout is a parameter and not captured, because a ShapeTree is filled as a local and its
    // layout may be moved out; a captured reference to it could dangle.
    std::function<TTreePoint(const std::string& where, const TDendrogram& d)> name;
    std::function<std::unique_ptr<TVisSeqList>(const TTreePoint& from, const TTreePoint& to,
                                               const TDendrogram& d)>
        path;
};

// The clusters of an ultrametric tree come from the tree alone: a fit of no scores gives them
// before the data are fitted.
std::unique_ptr<TSet_matrix> TreeClusters(const TTree_mx& tree) {
    // One column with a row for each OTU, just enough to call the fit, of which only the clusters
    // are kept.
    const Tmatrix none("", Tkind::Rectangular, tree.nOTUs(), 1);
    return FitUltrametricTree(tree, none, true, nullptr, [](const std::string&) {}).Clusters;
}

// The functions stored in the result hold references to the workspace and to the clusters, so both
// must outlive it.
ShapeTree UltrametricTree(const Workspace& ws, const TSet_matrix& clusters) {
    const int n = ws.TreeMx->nOTUs();
    ShapeTree t;
    t.d = LayoutDendrogram(
        *ws.TreeMx, TreeScale(n, kLayoutWidth, kLayoutPitch, kLayoutMargin, kLayoutMargin, false));
    t.name = [&ws](const std::string& where, const TDendrogram& d) {
        return NamedTreePoint(where, d, *ws.TreeMx, ws.OTULabels.get());
    };
    t.path = [&ws, &clusters](const TTreePoint& from, const TTreePoint& to, const TDendrogram& d) {
        return PathBetween(from, to, d, clusters, ws.nLM);
    };
    return t;
}

ShapeTree AdditiveTree(const Workspace& ws) {
    const int n = ws.AdditiveTree.nTreeOTUs;
    ShapeTree t;
    t.d = LayoutGraph(
              ws.AdditiveTree,
              GraphScale(n, kLayoutWidth, kLayoutPitch, kLayoutMargin, kLayoutMargin, false), {})
              .d;
    t.htuOffset = kGraphPlotHTUOffset;
    // The tip count is captured by value because it is a local of this function.
    t.name = [&ws, n](const std::string& where, const TDendrogram& d) {
        return NamedGraphPoint(where, d, n, {ws.TranslateLabels.get(), ws.OTULabels.get()});
    };
    t.path = [&ws](const TTreePoint& from, const TTreePoint& to, const TDendrogram& d) {
        return GraphPathBetween(from, to, d.HorizLines, d.VertLines, ws.nLM);
    };
    return t;
}

// The spline from the consensus onto the shape at a point.
Txy CoefficientsAt(const Workspace& ws, const TTreeShapeInputs& in, const ShapeTree& t,
                   const TTreePoint& p) {
    TVect scores;
    // Two steps: the point's place on its segment gives its scores, and the scores give the
    // coefficients.
    PointWeights(p.vertical, p.number, p.proportion, t.d.HorizLines, in, scores, t.htuOffset);
    Txy W(ws.nLM + 3);
    ScoresToCoefficients(in, scores, W);
    return W;
}

// The point's name as a file-name part: ':' and path separators become '-'.
std::string FileNamePart(std::string where) {
    for (char& c : where)
        if (c == ':' || c == '/' || c == '\\') c = '-';
    return where;
}

// Finds `where` on the tree. `argument` is the whole value of the option, which for --sequence is
// longer than the part being looked up, so the message shows what was typed.
TTreePoint Point(const std::string& option, const std::string& argument, const std::string& where,
                 const ShapeTree& t) {
    try {
        return t.name(where, t.d);
    } catch (const ElmkException& e) {
        throw ElmkException(option + " " + argument + ": " + e.what());
    }
}

// The path of "FROM,TO" on the tree; the frames' shapes are not computed.
std::unique_ptr<TVisSeqList> SequencePath(const ShapeTree& t, const std::string& sequence) {
    const std::string option = "--sequence";
    size_t comma = sequence.find(',');
    if (comma == std::string::npos || sequence.find(',', comma + 1) != std::string::npos)
        throw ElmkException(option + " " + sequence + ": give FROM,TO");
    // "htu:9,otu:2" gives "htu:9" and "otu:2"; the order counts, as the path runs from the first
    // point to the second.
    std::string from = sequence.substr(0, comma), to = sequence.substr(comma + 1);
    TTreePoint a = Point(option, sequence, from, t);
    TTreePoint b = Point(option, sequence, to, t);
    std::unique_ptr<TVisSeqList> path = t.path(a, b, t.d);
    // Both names were found, but no path joins them in this direction.
    if (!path)
        throw ElmkException(option + " " + sequence + ": '" + to + "' does not lie below '" + from +
                            "'");
    return path;
}

// The node of the starting form.
TTreePoint StartPoint(const ShapeTree& t, const std::string& where) {
    TTreePoint p = Point("--start", where, where, t);
    // Nodes are the vertical segments of the layout, so a point on a branch is refused here even
    // though its name was found.
    if (!p.vertical)
        throw ElmkException("--start " + where + ": the starting form lies on a node: use htu:K");
    return p;
}

// Names every point, the path and the starting form on the tree; a bad one raises
// ElmkException naming its argument.
void NameRequests(const ShapeTree& t, const TreeShapeRequests& requests) {
    for (const std::string& where : requests.shapeAt)
        Point("--shape-at", where, where, t);
    if (!requests.sequence.empty()) SequencePath(t, requests.sequence);
    if (!requests.start.empty()) StartPoint(t, requests.start);
}

// The path of "FROM,TO" with the shape of every frame computed.
std::unique_ptr<TVisSeqList> SequenceShapes(const Workspace& ws, const TTreeShapeInputs& in,
                                            const ShapeTree& t, const std::string& sequence) {
    // The selection serves only to hand the path to ComputeShapes, so the mode and the list must
    // be set before that call.
    TTreeSelection sel(ws.nLM);
    sel.SequenceMode = true;
    sel.SeqList = SequencePath(t, sequence);
    ComputeShapes(sel, t.d.HorizLines, in, t.htuOffset);
    // A member of a local is not moved by a plain return, and a unique_ptr cannot be copied.
    return std::move(sel.SeqList);
}

// The starting form at the node `where` names: its spline, which the figures are drawn from.
TGraphStart StartingForm(const Workspace& ws, const TTreeShapeInputs& in, const ShapeTree& t,
                         const std::string& where) {
    TGraphStart start(ws.nLM);
    ToggleStartingForm(start, t.d.VertLines);
    // Set after the toggle, so that the named node is the one ComputeStart works from.
    start.StartPoint = StartPoint(t, where);
    start.StartPending = true;
    ComputeStart(start, in);
    return start;
}

std::string ShapeFileName(const std::string& fileName) {
    return "shape-" + fileName + ".lmk";
}
} // namespace

// Gives the layout of the fitted tree without its functions, so the result holds no references to
// the workspace. With no weights or no tree it returns the default value, and FittedTreePath
// answers that with null.
FittedTreeSegments TreeSegmentsOfFit(const Workspace& ws) {
    const bool ultrametric = ws.TreeMx && ws.Clusters;
    if (!ws.HTUWeightMatrix || !(ultrametric || ws.hasAdditiveTree())) return {};
    ShapeTree t = ultrametric ? UltrametricTree(ws, *ws.Clusters) : AdditiveTree(ws);
    return {std::move(t.d), t.htuOffset, true};
}

std::unique_ptr<TVisSeqList> FittedTreePath(const Workspace& ws, const FittedTreeSegments& t,
                                            const TTreePoint& from, const TTreePoint& to) {
    if (!t.fitted) return nullptr;
    const bool ultrametric = ws.TreeMx && ws.Clusters;
    // Laid out again only for its path function; the path itself runs on the segments the caller
    // passed, which `from` and `to` belong to.
    const ShapeTree tree = ultrametric ? UltrametricTree(ws, *ws.Clusters) : AdditiveTree(ws);
    return tree.path(from, to, t.d);
}

TreeShapePlan PlanTreeShapes(const Workspace& ws, const TreeShapeRequests& requests) {
    TreeShapePlan plan;
    // Comes before the check of the fit, so a run that asks for no shapes needs no fitted tree.
    if (requests.shapeAt.empty() && requests.sequence.empty() && requests.start.empty())
        return plan;
    const bool ultrametric = ws.TreeMx && ws.Clusters;
    if (!ws.HTUWeightMatrix || !(ultrametric || ws.hasAdditiveTree()))
        throw ElmkException("--shape-at, --sequence and --start need a fitted tree");
    if (!requests.start.empty() && ultrametric)
        throw ElmkException("--start " + requests.start +
                            ": a starting form needs an additive tree");
    const ShapeTree t = ultrametric ? UltrametricTree(ws, *ws.Clusters) : AdditiveTree(ws);
    const TTreeShapeInputs in = WorkspaceShapeInputs(ws);
    plan.additive = !ultrametric;
    for (const std::string& where : requests.shapeAt) {
        TTreePoint p = Point("--shape-at", where, where, t);
        // Stays 0 for a point on a branch and for ultrametric trees; the figures draw ellipses
        // only for numbers above 0.
        const int htu = plan.additive && p.vertical ? p.number : 0;
        plan.points.push_back({where, FileNamePart(where), CoefficientsAt(ws, in, t, p), htu});
    }
    if (!requests.sequence.empty()) plan.sequence = SequenceShapes(ws, in, t, requests.sequence);
    if (!requests.start.empty()) {
        TGraphStart start = StartingForm(ws, in, t, requests.start);
        // The figures take 0 as no starting form, so the number and the coefficients are set
        // together.
        plan.startNode = start.StartPoint.number;
        plan.StartCoeffs = start.StartCoeffs;
    }
    return plan;
}

// Needs only the tree. With no tree it returns quietly and leaves the complaint to PlanTreeShapes.
void CheckTreeShapes(const Workspace& ws, const TreeShapeRequests& requests) {
    if (requests.shapeAt.empty() && requests.sequence.empty() && requests.start.empty()) return;
    if (ws.TreeMx) {
        // The layout's path function refers to these clusters, so they are held here until the
        // naming is done.
        const std::unique_ptr<TSet_matrix> clusters = TreeClusters(*ws.TreeMx);
        NameRequests(UltrametricTree(ws, *clusters), requests);
    } else if (ws.hasAdditiveTree()) {
        NameRequests(AdditiveTree(ws), requests);
    }
}

// Saves the shapes of a plan made earlier. The inputs are built from the workspace again, so it
// must still hold the fit the plan was made from.
void WriteTreeShapes(const Workspace& ws, const TreeShapePlan& plan, const std::string& outDir,
                     const std::function<void(const std::string&)>& note,
                     const std::function<void(const std::string&)>& wrote) {
    if (plan.empty()) return;
    const TTreeShapeInputs in = WorkspaceShapeInputs(ws);
    if (plan.startNode > 0) note("Starting form at node " + std::to_string(plan.startNode));
    const auto path = [&outDir](const std::string& name) {
        return (std::filesystem::path(outDir) / name).string();
    };
    for (const TreeShapePlan::Point& p : plan.points) {
        SaveMappedShape(ws, in, p.W, p.where, path(ShapeFileName(p.fileName)));
        // Called after the save, so a file whose writing raised an exception is not announced.
        wrote(path(ShapeFileName(p.fileName)));
    }
    if (plan.sequence) {
        WriteSequenceShapes(path("sequence.lmk"), *plan.sequence, in);
        wrote(path("sequence.lmk"));
    }
}
