// The figures of the principal components: the morphospace and the shapes at its points.
#include "cli/BatchFigures.h"
#include "cli/PcaOutputs.h"
#include "cli/ShapeFigure.h"
#include "cli/TreeShapes.h"
#include "plot/devices/PictureFile.h"
#include "plot/draw/MorphospaceDrawing.h"
#include "plot/options/PlotOptions.h"

#include <QImage>
#include <QPainter>

#include <filesystem>

namespace {

// The OTUs and HTUs on the plan's two axes.
TSpacePoints SpacePoints(const PcaPlan& plan) {
    // The plan's axes are 0-based, as the score functions take them.
    const Morphospace& m = plan.space;
    TSpacePoints p;
    for (int r = 0; r < m.nOTUs(); ++r) {
        p.otuX.push_back(m.otuScore(r, plan.axisX));
        p.otuY.push_back(m.otuScore(r, plan.axisY));
    }
    for (int h = 0; h < m.nHTUs; ++h) {
        p.htuX.push_back(m.htuScore(h, plan.axisX));
        p.htuY.push_back(m.htuScore(h, plan.axisY));
    }
    return p;
}

TSpaceMargins FigureMargins(const TMorphospaceStyle& style,
                            const std::vector<std::string>& labels) {
    // The margins are measured before any output exists, so a throwaway 1 x 1 image lends the
    // painter a device. The painter is declared after the image so that it is destroyed first, as
    // Qt requires.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter canvas(&probe);
    return MorphospaceMargins(canvas, style, style.ShowLabels ? &labels : nullptr);
}

} // namespace

void BatchFigures::writeMorphospace(const Workspace& ws, const PcaPlan& plan,
                                    const std::string& folder, const Note& wrote) {
    const auto path = [&folder](const std::string& name) {
        return (std::filesystem::path(folder) / name).string();
    };
    const FittedTreeSegments tree = TreeSegmentsOfFit(ws);
    // The segments are passed by pointer, so `tree` has to live until the last picture is written.
    // Without a fitted tree the pointer is null.
    const TSpaceTree spaceTree{tree.fitted ? &tree.d.HorizLines : nullptr, tree.htuOffset};
    TMorphospaceStyle style;
    // This must be set before FigureMargins runs, which passes the labels on for measuring only
    // when they are shown.
    style.ShowLabels = plan.space.nOTUs() <= kMostLabels;
    const TSpacePoints points = SpacePoints(plan);
    const TSpaceMargins margins = FigureMargins(style, plan.space.otuLabels);
    const Morphospace& m = plan.space;
    const TMorphospaceTexts texts{ComponentTitle(plan.axisX, m.pca.percent(plan.axisX)),
                                  ComponentTitle(plan.axisY, m.pca.percent(plan.axisY)),
                                  &m.otuLabels};
    // The layout is made inside the callback, for the width and height it is called with, while
    // the margins are shared by the formats. The callback captures locals by reference, so the
    // picture must not outlive this function.
    const TPicture picture{options_.width,
                           options_.height,
                           [&](QPainter& canvas, int width, int height) {
                               const TMorphospaceLayout layout =
                                   LayoutMorphospace(points, spaceTree, width, height, margins);
                               DrawMorphospace(canvas, layout, style, texts, width, height);
                           },
                           {},
                           {"Pintaro", "Morphospace"}};
    // With gif as the sole format this list is empty and no picture is written. `wrote` is called
    // after WritePicture returns, so a write that throws is not announced.
    for (const std::string& ext : options_.pictureFormats()) {
        WritePicture(path("morphospace." + ext), picture);
        wrote(path("morphospace." + ext));
    }
    const TreeShapePlan noTreePoints; // drawn from the reference, as without a tree
    const ShapeFigure figure(ws, noTreePoints, *treeVisOptions_);
    // The splines were computed by PlanPca, so this loop only draws: first the PC1 ends, such as
    // pc1-min.png, then the requested points. One ShapeFigure serves them all.
    for (const auto* shapes : {&plan.pc1Ends, &plan.points})
        for (const PcaPlan::Shape& s : *shapes) {
            const TPicture shape =
                ShapePicture(figure, options_.width, options_.height, s.W, "Visualization");
            for (const std::string& ext : options_.pictureFormats()) {
                WritePicture(path(s.fileName + "." + ext), shape);
                wrote(path(s.fileName + "." + ext));
            }
        }
}
