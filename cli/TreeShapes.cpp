#include "cli/TreeShapes.h"

#include "core/ElmkException.h"
#include "io/SpecimenWriters.h"
#include "plot/Dendrogram.h"
#include "plot/FrameWeights.h"
#include "plot/GraphLayout.h"
#include "plot/GraphPath.h"
#include "plot/GraphStart.h"
#include "plot/SeqPlayer.h"
#include "plot/TreePoints.h"
#include "plot/WorkspaceShapes.h"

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
    int htuOffset = kTreePlotHTUOffset;
    std::function<TTreePoint(const std::string& where, const TDendrogram& d)> name;
    std::function<std::unique_ptr<TVisSeqList>(const TTreePoint& from, const TTreePoint& to,
                                               const TDendrogram& d)>
        path;
};

ShapeTree UltrametricTree(const Workspace& ws) {
    const int n = ws.TreeMx->nOTUs();
    ShapeTree t;
    t.d = LayoutDendrogram(
        *ws.TreeMx, TreeScale(n, kLayoutWidth, kLayoutPitch, kLayoutMargin, kLayoutMargin, false));
    t.name = [&ws](const std::string& where, const TDendrogram& d) {
        return NamedTreePoint(where, d, *ws.TreeMx, ws.OTULabels.get());
    };
    t.path = [&ws](const TTreePoint& from, const TTreePoint& to, const TDendrogram& d) {
        return PathBetween(from, to, d, *ws.Clusters, ws.nLM);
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
    t.name = [&ws, n](const std::string& where, const TDendrogram& d) {
        return NamedGraphPoint(where, d, n, {ws.TranslateLabels.get(), ws.OTULabels.get()});
    };
    t.path = [&ws](const TTreePoint& from, const TTreePoint& to, const TDendrogram& d) {
        return GraphPathBetween(from, to, d.HorizLines, d.VertLines, ws.nLM);
    };
    return t;
}

std::unique_ptr<TSpecimen> ShapeAt(const Workspace& ws, const TTreeShapeInputs& in,
                                   const ShapeTree& t, bool vertical, int number, double p,
                                   const std::string& id) {
    TVect scores;
    PointWeights(vertical, number, p, t.d.HorizLines, in, scores, t.htuOffset);
    Txy W(ws.nLM + 3);
    ScoresToCoefficients(in, scores, W);
    auto T = std::make_unique<TSpecimen>(ws.nLM, 2);
    MappedShape(in, W, *T);
    T->setID(id);
    T->setComment("computed by Arbolin");
    return T;
}

// The point's name as a file-name part: ':' and path separators become '-'.
std::string FileNamePart(std::string where) {
    for (char& c : where)
        if (c == ':' || c == '/' || c == '\\') c = '-';
    return where;
}

TTreePoint Point(const std::string& option, const std::string& argument, const std::string& where,
                 const ShapeTree& t) {
    try {
        return t.name(where, t.d);
    } catch (const ElmkException& e) {
        throw ElmkException(option + " " + argument + ": " + e.what());
    }
}

std::unique_ptr<TdataList> SequenceShapes(const Workspace& ws, const TTreeShapeInputs& in,
                                          const ShapeTree& t, const std::string& sequence) {
    const std::string option = "--sequence";
    size_t comma = sequence.find(',');
    if (comma == std::string::npos || sequence.find(',', comma + 1) != std::string::npos)
        throw ElmkException(option + " " + sequence + ": give FROM,TO");
    std::string from = sequence.substr(0, comma), to = sequence.substr(comma + 1);
    TTreePoint a = Point(option, sequence, from, t);
    TTreePoint b = Point(option, sequence, to, t);
    std::unique_ptr<TVisSeqList> path = t.path(a, b, t.d);
    if (!path)
        throw ElmkException(option + " " + sequence + ": '" + to + "' does not lie below '" + from +
                            "'");
    auto shapes = std::make_unique<TdataList>();
    int k = 0;
    for (int f : PlayedFrames(*path)) {
        const TVisFrame& frame = (*path)[f - 1];
        shapes->Add(
            ShapeAt(ws, in, t, frame.Vert, frame.Num, frame.Prop, "Seq. " + std::to_string(++k)));
    }
    return shapes;
}

// The starting form at the node `where` names: its spline, which the figures are drawn from.
TGraphStart StartingForm(const Workspace& ws, const TTreeShapeInputs& in, const ShapeTree& t,
                         const std::string& where) {
    TTreePoint p = Point("--start", where, where, t);
    if (!p.vertical)
        throw ElmkException("--start " + where + ": the starting form lies on a node: use htu:K");
    TGraphStart start(ws.nLM);
    ToggleStartingForm(start, t.d.VertLines);
    start.StartPoint = p;
    start.StartPending = true;
    ComputeStart(start, in);
    return start;
}
} // namespace

void WriteTreeShapes(const Workspace& ws, const TreeShapeRequests& requests,
                     const std::string& outDir,
                     const std::function<void(const std::string&)>& note) {
    if (requests.shapeAt.empty() && requests.sequence.empty() && requests.start.empty()) return;
    const bool ultrametric = ws.TreeMx && ws.Clusters;
    if (!ws.HTUWeightMatrix || !(ultrametric || ws.hasAdditiveTree()))
        throw ElmkException("--shape-at, --sequence and --start need a fitted tree");
    if (!requests.start.empty() && ultrametric)
        throw ElmkException("--start " + requests.start +
                            ": a starting form needs an additive tree");
    const ShapeTree t = ultrametric ? UltrametricTree(ws) : AdditiveTree(ws);
    TTreeShapeInputs in = WorkspaceShapeInputs(ws);

    std::vector<std::pair<std::string, std::unique_ptr<TdataList>>> files;
    for (const std::string& where : requests.shapeAt) {
        TTreePoint p = Point("--shape-at", where, where, t);
        auto list = std::make_unique<TdataList>();
        list->Add(ShapeAt(ws, in, t, p.vertical, p.number, p.proportion, where));
        files.emplace_back("shape-" + FileNamePart(where) + ".lmk", std::move(list));
    }
    if (!requests.sequence.empty())
        files.emplace_back("sequence.lmk", SequenceShapes(ws, in, t, requests.sequence));
    if (!requests.start.empty()) {
        TGraphStart start = StartingForm(ws, in, t, requests.start);
        note("Starting form at node " + std::to_string(start.StartPoint.number));
    }

    for (auto& [name, list] : files) {
        std::string path = (std::filesystem::path(outDir) / name).string();
        SaveSpecimens(path, *list);
        note("Wrote " + path);
    }
}
