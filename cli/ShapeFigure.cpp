/*
 * Gathers once, in the constructor, what the drawings of a tree's shapes share, so that each draw
 * call only adds its coefficients and ellipses. The inputs in in_ are largely raw pointers into
 * the workspace, the plan and this object's own pictures, so the workspace and the plan must
 * outlive the figure. ShapePicture measures a drawing first and repeats it later on the real
 * canvas.
 */
#include "cli/ShapeFigure.h"

#include "plot/draw/PlotStyles.h"
#include "plot/options/PlotOptions.h"
#include "plot/options/PlotPens.h"
#include "session/Workspace.h"

#include <QPainter>
#include <QString>

namespace {
// Returns the address of the argument itself, so it must be given a member, not a temporary. A
// picture must be read before this call, since the null test is made at once.
const QImage* Loaded(const QImage& picture) {
    return picture.isNull() ? nullptr : &picture;
}
} // namespace

ShapeFigure::ShapeFigure(const Workspace& ws, const TreeShapePlan& plan,
                         const TOptionsGrid& options)
    : additive_(plan.additive), style_(VisPlotStyle(options)),
      view_(VisPlotView(options, ws.LinkMatrix && ws.nLinks > 0)),
      // as on paper: the whole figure in the plot's background colour
      background_(ToQColor(options.BackgroundColor)) {
    if (ws.RefHasImage) referencePicture_ = read(ws.RefImagePath);
    in_.vis.RefSpecimen = ws.RefSpecimen.get();
    in_.vis.RefOriginal = ws.RefOriginal.get();
    in_.vis.RefRotation = ws.RefRotation.get();
    in_.vis.LinkMatrix = ws.LinkMatrix.get();
    in_.vis.nLinks = ws.nLinks;
    in_.vis.Picture = Loaded(referencePicture_);
    // Node 0 means the plan has no starting form; the start inputs then keep their defaults.
    if (plan.startNode == 0) return;
    in_.StartCoeffs = &plan.StartCoeffs;
    in_.HTUImagesLoaded = ws.HTUImagesLoaded;
    if (!ws.HTUImagesLoaded) return;
    THTUImage entry = HTUImageEntry(ws.HTUImages.get(), ws.HTUImageFolder, plan.startNode);
    in_.StartImage = entry.Shape;
    if (!entry.PicturePath.empty()) startPicture_ = read(entry.PicturePath);
    in_.StartPicture = Loaded(startPicture_);
}

void ShapeFigure::setLook(double factor, bool heatMap, bool ellipses) {
    view_.Magnification = factor;
    view_.HeatMap = heatMap;
    view_.Ellipses = ellipses;
}

// A failed read is recorded by its path and yields a null image, which Loaded turns into a null
// pointer.
QImage ShapeFigure::read(const std::string& path) {
    QImage picture(QString::fromStdString(path));
    if (picture.isNull()) unread_.push_back(path);
    return picture;
}

TVisDrawn ShapeFigure::draw(QPainter& canvas, int width, int height, const Txy& coeffs,
                            const TLandmarkCovariances* ellipses) const {
    // Works on a copy, so the pointers to this call's coefficients and ellipses do not stay in the
    // figure.
    TGraphVisInputs in = in_;
    in.vis.Coeffs = &coeffs;
    in.vis.Ellipses = ellipses;
    if (additive_)
        return DrawGraphVisualization(canvas, style_, view_, in, background_, width, height);
    return DrawVisualization(canvas, style_, view_, in.vis, background_, width, height);
}

TVisDrawn ShapeFigure::usedArea(int width, int height, const Txy& coeffs,
                                const TLandmarkCovariances* ellipses) const {
    QImage scratch(width, height, QImage::Format_RGB32);
    QPainter canvas(&scratch);
    return draw(canvas, width, height, coeffs, ellipses);
}

TPicture ShapePicture(const ShapeFigure& figure, int width, int height, const Txy& coeffs,
                      const char* title, const TLandmarkCovariances* ellipses) {
    const TVisDrawn used = figure.usedArea(width, height, coeffs, ellipses);
    // The picture takes the measured size, but its routine ignores the size it is handed and draws
    // for the width and height that were measured. The ellipses are held by pointer and must stay
    // alive too.
    return {used.UsedWidth,
            used.UsedHeight,
            [&figure, &coeffs, width, height, ellipses](QPainter& canvas, int, int) {
                figure.draw(canvas, width, height, coeffs, ellipses);
            },
            {},
            {"Arbolin", title}};
}
