#pragma once
#include "cli/TreeShapes.h"
#include "plot/devices/PictureFile.h"
#include "plot/draw/GraphVisDrawing.h"
#include "plot/draw/VisDrawing.h"

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

class QPainter;
class TOptionsGrid;
class Workspace;

// The batch's drawing of a shape on the fitted tree, as the visualization windows draw it: on
// an ultrametric tree from the reference, on an additive tree from the starting form of the plan
// when it has one (on the node's picture when the HTU images hold one), otherwise from the
// reference (on its picture when it has one).
class ShapeFigure {
public:
    ShapeFigure(const Workspace& ws, const TreeShapePlan& plan, const TOptionsGrid& options);
    ShapeFigure(const ShapeFigure&) = delete;
    ShapeFigure& operator=(const ShapeFigure&) = delete;

    // The shape of the spline `coeffs` (from the consensus) drawn for a canvas of width x
    // height; returns the area used, the plotted box with its margins.
    // `ellipses`: the covariances of the shape's landmarks, drawn as 95% ellipses (or null).
    TVisDrawn draw(QPainter& canvas, int width, int height, const Txy& coeffs,
                   const TLandmarkCovariances* ellipses = nullptr) const;
    // That area, found by drawing on a scratch image.
    TVisDrawn usedArea(int width, int height, const Txy& coeffs,
                       const TLandmarkCovariances* ellipses = nullptr) const;

    // The change from the base drawn `factor` times, the cells shaded by the change of area, the
    // ellipses drawn when they are given.
    void setLook(double factor, bool heatMap, bool ellipses = false);

    // The pictures named (the reference's, the starting node's) that could not be read: the
    // figures are drawn without them.
    const std::vector<std::string>& unreadPictures() const { return unread_; }

private:
    bool additive_;
    TVisPlotStyle style_;
    TVisView view_;
    QColor background_;
    QImage referencePicture_, startPicture_;
    TGraphVisInputs in_;
    std::vector<std::string> unread_;

    QImage read(const std::string& path);
};

// A picture of the shape drawn for the figure size, holding the area the drawing used (as the
// visualization windows save their plots). The figure and the coefficients must outlive it.
TPicture ShapePicture(const ShapeFigure& figure, int width, int height, const Txy& coeffs,
                      const char* title, const TLandmarkCovariances* ellipses = nullptr);
