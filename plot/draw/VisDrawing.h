#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "plot/layout/VisEllipses.h"
#include "plot/layout/VisGeometry.h"

#include <QColor>
#include <QString>

#include <cstdint>

class QImage;
class QPainter;

// The settings of the visualization options that the drawing reads. Colours are kept as in the
// settings file (red + 256 x green + 65536 x blue); pen styles by their ordinal: 0 solid, 1
// dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
struct TVisPlotStyle {
    int xMargin = 5;
    int yMargin = 5;
    int radius = 3;
    int PointWidth = 1;
    std::int32_t PointColor = 0;
    bool PointFill = false;
    bool LabelPoints = false;
    int LabelSize = 10;
    std::int32_t LabelColor = 0;
    std::int32_t BackgroundColor = 16777215;
    std::int32_t ReferenceColor = 16711680;
    int CurveWidth = 1;
    int CurveStyle = 2;
    std::int32_t CurveColor = 255;
    std::int32_t LinksColor = 0;
    int LinksWidth = 1;
    int LinksStyle = 2;
    int GridWidth = 1;
    std::int32_t GridColor = 32768;
    int GridStyle = 2;
    bool SquareGrid = true;
    int nX = 10;
    int nY = 10;
    double MaxArrowProp = 0.03; // largest arrowhead as a share of the canvas width
};

// The check items of the visualization window's Options menu.
struct TVisView {
    bool Grid = true;
    bool TransformedShow = true;
    bool ReferenceShow = true;
    bool ReferenceFill = false;
    bool ReferenceArrow = true;
    bool ShowLinks = false;
    bool BackgroundImage = false;
    double Magnification = 1; // the change from the base drawn this many times (1 to 10)
    bool HeatMap = false;     // cells shaded by the spline's local change of area
    bool Legend = true;       // a strip below the drawing: the marks, the factor, the scale
    bool Ellipses = false;    // the 95% confidence ellipses of the target's landmarks, if given
};

// The text of a magnification in captions and legends: "x3", "x2.5"; empty for 1.
QString MagnificationText(double factor);

// What is drawn: the consensus and the spline onto the picked shape, the reference as read
// (when a reference file was opened, with its picture when it has one), the landmark links.
struct TVisInputs {
    const TSpecimen* RefSpecimen = nullptr;
    const TSpecimen* RefOriginal = nullptr;
    const Tmatrix* RefRotation = nullptr;
    const Txy* Coeffs = nullptr;
    const Tmatrix* LinkMatrix = nullptr;
    int nLinks = 0;
    const QImage* Picture = nullptr; // the reference's picture, or null
    // the covariance of each landmark of the picked shape (an HTU's estimate), or null
    const TLandmarkCovariances* Ellipses = nullptr;
};

// The area a drawing used: the whole canvas, the drawing centred in it; and the scale that put
// the data's points on it.
struct TVisDrawn {
    int UsedWidth = 0;
    int UsedHeight = 0;
    TVisScale Scale;
};

// What is drawn over and under a visualization's shape besides its grid and landmarks.
struct TVisLayers {
    const QImage* Picture = nullptr; // behind the drawing when "Background image" is checked
    const Tmatrix* LinkMatrix = nullptr;
    int nLinks = 0;
    const TxyList* Curves = nullptr; // in base's frame, carried by the spline from base onto T
    int ArrowWidth = -1;             // the arrows' pen width; -1: the width the pen has then
    // the covariances of T's landmarks in the consensus frame, drawn as 95% ellipses when the
    // view asks for them
    const TLandmarkCovariances* Ellipses = nullptr;
};

// Draws a built shape (base, T, the spline between them and the box) on any device, as below,
// after magnifying it in place by the view's factor.
TVisDrawn DrawVisShape(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                       TVisShape& v, const TVisLayers& layers, QColor printBackground, int width,
                       int height);

// Draws the picked shape as a deformation of the base configuration on any device: the canvas
// filled with BackgroundColor and the legend strip (when shown) with printBackground; centred
// in the rest, the picture, the heat map, the deformed grid (a margin beyond every landmark,
// each line drawn through the spline at several points per cell side), the links, the
// reference and mapped landmarks with arrows and numbers, the 95% confidence ellipses of the
// mapped landmarks (when the view asks for them and the inputs hold them: outlines in the
// target's colour, centred on the drawn landmarks, their axes carried into the drawing's frame
// and magnified with the change), and the reference's curves carried by the spline; nothing comes
// closer to the canvas's edge than a mark's radius and pen. A coordinate that is not a finite
// number ends the drawing with ElmkException "Invalid floating point operation", after what was
// drawn so far.
TVisDrawn DrawVisualization(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                            const TVisInputs& in, QColor printBackground, int width, int height);
