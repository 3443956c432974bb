/*
 * Draws a picked shape as a deformation of a base, which is the reference, the starting form's
 * stored configuration or the starting form's computed shape. RelativeToStart and OnStartImage
 * make that choice, and the picture, curves and shape all consult them, so the three belong to the
 * same base. DrawGraphVisualization takes the choices first, builds the shape next and passes both
 * to DrawVisShape.
 */
#include "plot/draw/GraphVisDrawing.h"

#include "core/ElmkException.h"
#include "plot/layout/VisEllipses.h"
#include "tree/HTUShapes.h"

#include <QImage>

#include <filesystem>

THTUImage HTUImageEntry(const TdataList* HTUImages, const std::string& HTUImageFolder,
                        int currentHTUnum) {
    THTUImage entry;
    // Numbers count from 1 but the list from 0: of 5 entries, number 5 reads element 4, while 0
    // and 6 return the empty entry.
    if (!HTUImages || currentHTUnum < 1 || currentHTUnum > HTUImages->Count()) return entry;
    // This points into the list, so the entry must not outlive the list's object.
    entry.Shape = &(*HTUImages)[currentHTUnum - 1];
    const std::string& name = entry.Shape->ImageFn();
    if (name.empty()) return entry;
    const bool holdsFolder = name.find_first_of("/\\") != std::string::npos;
    entry.PicturePath =
        holdsFolder ? name : (std::filesystem::path(HTUImageFolder) / name).string();
    return entry;
}

namespace {
// Turns a null image into a null pointer, so that callers have a single test for "no picture".
const QImage* Usable(const QImage* picture) {
    return picture && !picture->isNull() ? picture : nullptr;
}

bool RelativeToStart(const TGraphVisInputs& in) {
    return in.StartCoeffs != nullptr;
}

// The stored configuration serves as base only if its landmark count equals the reference's;
// otherwise the base is computed from StartCoeffs and has no picture or curves.
bool OnStartImage(const TGraphVisInputs& in) {
    return RelativeToStart(in) && in.StartImage &&
           in.StartImage->nLM() == in.vis.RefSpecimen->nLM();
}

// The picture under the base: the node's relative to a starting form with an HTU
// configuration, none relative to any other starting form, the reference's otherwise.
const QImage* BasePicture(const TGraphVisInputs& in) {
    if (!RelativeToStart(in)) return Usable(in.vis.Picture);
    return OnStartImage(in) ? Usable(in.StartPicture) : nullptr;
}

// The base's curves: the reference's as read, or the node's configuration's.
const TxyList* BaseCurves(const TGraphVisInputs& in) {
    if (!RelativeToStart(in)) return in.vis.RefOriginal ? in.vis.RefSpecimen->Curves() : nullptr;
    return OnStartImage(in) ? in.StartImage->Curves() : nullptr;
}
} // namespace

TVisShape BuildGraphVisShape(const TGraphVisInputs& in) {
    const TVisInputs& vis = in.vis;
    if (!vis.RefSpecimen || !vis.Coeffs) throw ElmkException("No shape to draw");
    const QImage* picture = BasePicture(in);
    // Without a picture the size is passed on as 0 x 0.
    const int pw = picture ? picture->width() : 0, ph = picture ? picture->height() : 0;
    if (!RelativeToStart(in))
        return BuildVisShape(*vis.RefSpecimen, vis.RefOriginal, vis.RefRotation, *vis.Coeffs, pw,
                             ph);
    const int n = vis.RefSpecimen->nLM();
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(n, 2);
    v.T = std::make_unique<TSpecimen>(n, 2);
    if (OnStartImage(in)) {
        v.base->Copy(*in.StartImage);
        // The centroid must be current before the warp, which places and scales T by this base.
        v.base->Centroids();
        WarpConsensus(*vis.RefSpecimen, *vis.Coeffs, v.base.get(), vis.RefRotation, *v.T);
        v.frame = FrameLinearPart(v.base.get(), vis.RefRotation);
    } else {
        // The two warps differ only in their coefficients, so base and T share one frame and their
        // differences are pure deformation.
        WarpConsensus(*vis.RefSpecimen, *in.StartCoeffs, vis.RefOriginal, vis.RefRotation, *v.base);
        WarpConsensus(*vis.RefSpecimen, *vis.Coeffs, vis.RefOriginal, vis.RefRotation, *v.T);
        v.frame = FrameLinearPart(vis.RefOriginal, vis.RefRotation);
    }
    FinishVisShape(v, pw, ph);
    return v;
}

TGraphVisDrawn GraphVisChoices(const TGraphVisInputs& in) {
    TGraphVisDrawn drawn;
    drawn.RelativeToStart = RelativeToStart(in);
    // Relative to a starting form the item can be enabled while BackgroundImage is null, for
    // instance when the node's entry has no picture.
    drawn.BackgroundImageEnabled =
        drawn.RelativeToStart ? in.HTUImagesLoaded : Usable(in.vis.Picture) != nullptr;
    drawn.BackgroundImage = BasePicture(in);
    return drawn;
}

TGraphVisDrawn DrawGraphVisualization(QPainter& canvas, const TVisPlotStyle& style,
                                      const TVisView& view, const TGraphVisInputs& in,
                                      QColor printBackground, int width, int height) {
    TGraphVisDrawn drawn = GraphVisChoices(in);
    TVisShape v = BuildGraphVisShape(in);
    // The picture is passed only when enabled, though BasePicture may have found one.
    TVisLayers layers{drawn.BackgroundImageEnabled ? drawn.BackgroundImage : nullptr,
                      in.vis.LinkMatrix,
                      in.vis.nLinks,
                      BaseCurves(in),
                      style.PointWidth,
                      in.vis.Ellipses};
    // Assigns the TVisDrawn part alone, so the choices already stored in drawn survive.
    static_cast<TVisDrawn&>(drawn) =
        DrawVisShape(canvas, style, view, v, layers, printBackground, width, height);
    return drawn;
}
