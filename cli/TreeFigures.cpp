// The figures of the fitted tree: the tree itself and the shapes at its points.
#include "cli/BatchFigures.h"
#include "cli/FitBranchColouring.h"
#include "cli/ShapeFigure.h"
#include "cli/TreeShapes.h"
#include "core/ElmkException.h"
#include "plot/devices/PictureFile.h"
#include "plot/devices/SequenceAnimation.h"
#include "plot/draw/BranchColours.h"
#include "plot/draw/GraphDrawing.h"
#include "plot/draw/PlotStyles.h"
#include "plot/draw/TreeDrawing.h"
#include "plot/options/PlotOptions.h"
#include "session/TreeStatistics.h"
#include "session/Workspace.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

namespace {
std::string PathIn(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// The row pitch of the figures' devices: rasters and vector pictures alike are drawn at the
// screen's resolution.
int FigureRowPitch(const TTreePlotStyle& style) {
    // One pixel is enough: the painter is only asked for the pitch of its device, and nothing is
    // drawn.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter canvas(&probe);
    return DeviceRowPitch(canvas, style);
}

BranchColouring ColouringOf(FigureOptions::BranchValues by) {
    switch (by) {
    case FigureOptions::BranchValues::Change:
        return BranchColouring::Change;
    case FigureOptions::BranchValues::Rate:
        return BranchColouring::Rate;
    case FigureOptions::BranchValues::None:
        break;
    }
    return BranchColouring::None;
}

// The clades the tree figure draws collapsed; a node the tree does not have raises
// ElmkException naming it.
std::optional<TCollapsedLayout> Collapsed(const std::vector<int>& nodes,
                                          const std::vector<TClade>& clades, int nTips) {
    // No value means that nothing is collapsed, and the callers then draw the full tree.
    if (nodes.empty()) return std::nullopt;
    // Nodes are numbered from 1, so the count is also the highest number allowed: with 9 clades
    // htu:9 passes and htu:10 raises.
    const int count = int(clades.size());
    for (int k : nodes)
        if (k > count)
            throw ElmkException(
                "--collapse htu:" + std::to_string(k) +
                " names no node of the tree (htu:1 .. htu:" + std::to_string(count) + ")");
    // The set drops nodes that were given twice.
    return CollapseClades(clades, nTips, std::set<int>(nodes.begin(), nodes.end()));
}

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values, so the characters pass as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}
} // namespace

// Runs the same check that writeTree would meet, and drops the layout: the call is made for its
// exception. Without a tree there is nothing to check.
void BatchFigures::checkCollapsed(const Workspace& ws) const {
    if (ws.TreeMx)
        Collapsed(options_.collapse, DendrogramClades(*ws.TreeMx), ws.TreeMx->nOTUs());
    else if (ws.hasAdditiveTree())
        Collapsed(options_.collapse, GraphClades(ws.AdditiveTree), ws.AdditiveTree.nTreeOTUs);
}

// Draws one picture of the tree and writes it in each requested format. A raster that would be too
// tall is passed to `refused` and the other formats still follow; `wrote` is called after a file
// has been written, and `report` takes the remark on a cladogram. An ultrametric tree is preferred
// when the workspace has one, and with no tree at all the call does nothing.
void BatchFigures::writeTree(const Workspace& ws, const std::string& folder, const Note& wrote,
                             const Note& report, const Note& refused) {
    const bool ultrametric = ws.TreeMx != nullptr;
    if (!ultrametric && !ws.hasAdditiveTree()) return;
    TTreePlotStyle style = TreePlotStyle(ultrametric ? *treeOptions_ : *graphOptions_);
    style.Axis = TTreeAxis(int(options_.treeAxis));
    // a cladogram has no lengths to number: no band for the axis's texts
    if (!ultrametric && !(ws.AdditiveTree.TreeMaxDepth > 0)) style.Axis = TTreeAxis::Ticks;
    const int nOTUs = ultrametric ? ws.TreeMx->nOTUs() : ws.AdditiveTree.nTreeOTUs;
    const std::optional<TCollapsedLayout> collapsed =
        Collapsed(options_.collapse,
                  ultrametric ? DendrogramClades(*ws.TreeMx) : GraphClades(ws.AdditiveTree), nOTUs);
    // Points into the optional above, which must live until the last picture is written; null
    // draws every tip.
    const TCollapsedLayout* c = collapsed ? &*collapsed : nullptr;
    const int width = options_.width;
    // The width is fixed by the options, but the height follows the rows drawn, so collapsing
    // clades makes the figure shorter and can bring a raster back under the limit.
    const int height = TreeDrawingHeight(c ? c->nRows : nOTUs, FigureRowPitch(style), style);
    const TGraphTexts texts{options_.nodeNumbers, false, ws.OTULabels.get(),
                            ws.TranslateLabels.get()};
    // Set from inside the drawing routine, so it is known only after a picture of an additive tree
    // has been drawn. If every format is refused it stays false and no remark is made.
    bool cladogram = false;
    const TDrawRoutine draw = [&](QPainter& canvas, int w, int h) {
        if (ultrametric) {
            DrawTree(canvas, style, *ws.TreeMx, w, h, 0, false, nullptr, nullptr, c);
            return;
        }
        // Held in a local for the whole DrawGraph call, which gets a pointer to it. It is worked
        // out again on each drawing.
        const std::optional<TBranchColouring> colouring =
            FitBranchColouring(ws, ColouringOf(options_.colorBranches));
        cladogram = DrawGraph(canvas, style, ws.AdditiveTree, texts, w, h, 0, false,
                              colouring ? &*colouring : nullptr, nullptr, c)
                        .cladogram;
    };
    const TPicture picture{
        width, height, draw, {}, {"Arbolin", ultrametric ? "Tree" : "additive tree"}};
    for (const std::string& ext : options_.pictureFormats()) {
        const std::string path = PathIn(folder, "tree." + ext);
        // Only rasters are limited; a vector format of the same height is written.
        if (height > kTallestRaster && IsRaster(PictureFormatOf(path))) {
            refused("tree." + ext + " was not written: the whole tree is " +
                    std::to_string(height) + " pixels tall, and " + Upper(ext) +
                    " figures are limited to " + std::to_string(kTallestRaster) +
                    " pixels (SVG, PDF and EMF figures are not)");
            continue;
        }
        WritePicture(path, picture);
        wrote(path);
    }
    if (cladogram) report("All branch lengths are 0: the tree is drawn as a cladogram");
}

// Writes a figure per point and format, then the animation of the path when the plan has one.
// Returns true when at least one point was drawn with covariances for its ellipses, so the caller
// can tell an option that was given from one that had an effect.
bool BatchFigures::writeShapes(const Workspace& ws, const TreeShapePlan& plan,
                               const std::string& folder, const Note& wrote, const Note& report) {
    bool ellipsesDrawn = false;
    if (plan.points.empty() && !plan.sequence) return ellipsesDrawn;
    // The options must match the kind of tree the plan was made on, since the figure takes its
    // style, view and background from them.
    const TOptionsGrid& options = plan.additive ? *graphVisOptions_ : *treeVisOptions_;
    ShapeFigure figure(ws, plan, options);
    figure.setLook(options_.magnify, options_.heatMap, options_.ellipses);
    for (const std::string& path : figure.unreadPictures())
        report("Picture not read: " + path + " (the shape figures are drawn without it)");
    const int width = options_.width, height = options_.height;
    const char* title = plan.additive ? "Graph visualization" : "Tree visualization";
    for (const TreeShapePlan::Point& p : plan.points) {
        // Ellipses need the option, the statistics and a node number above 0. PlanTreeShapes sets
        // that number only for nodes of an additive tree, so points on branches and on ultrametric
        // trees get an empty set, passed on as null.
        const TLandmarkCovariances covariances = options_.ellipses && ws.Statistics && p.htu > 0
                                                     ? HtuLandmarkCovariances(*ws.Statistics, p.htu)
                                                     : TLandmarkCovariances{};
        if (!covariances.empty()) ellipsesDrawn = true;
        // The picture refers to p.W and to the covariances of this turn of the loop, so it must be
        // written before the turn ends.
        const TPicture picture = ShapePicture(figure, width, height, p.W, title,
                                              covariances.empty() ? nullptr : &covariances);
        for (const std::string& ext : options_.pictureFormats()) {
            const std::string path = PathIn(folder, "shape-" + p.fileName + "." + ext);
            WritePicture(path, picture);
            wrote(path);
        }
    }
    if (!plan.sequence) return ellipsesDrawn;
    // Every frame is drawn from the same base, so all use the area of the first.
    Txy current = (*plan.sequence)[0].Coeff;
    const TVisDrawn used = figure.usedArea(width, height, current);
    const std::string path = PathIn(folder, "sequence.gif");
    // The routine reads `current` by reference, so each call draws the coefficients it holds at
    // that moment. It draws for the full width and height although the frames have only the used
    // area, which keeps the scale that was measured.
    WriteSequenceAnimation(
        path, *plan.sequence, current,
        [&](QPainter& canvas, int, int) { figure.draw(canvas, width, height, current); },
        used.UsedWidth, used.UsedHeight, options.SeqDelay);
    wrote(path);
    return ellipsesDrawn;
}
