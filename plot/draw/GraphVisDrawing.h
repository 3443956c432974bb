#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "plot/draw/VisDrawing.h"
#include "plot/layout/VisGeometry.h"

#include <string>

class QImage;
class QPainter;

// The configuration of one internal node in the HTU images file and the picture it was taken
// from: the entry's image name, in the file's folder when the name holds no folder of its own.
struct THTUImage {
    const TSpecimen* Shape = nullptr; // null when the file holds no entry for the node
    std::string PicturePath;          // empty when the entry names no picture
};

// Entry number currentHTUnum (counted from 1) of HTUImages; none for 0, a number past the last
// entry or no file.
THTUImage HTUImageEntry(const TdataList* HTUImages, const std::string& HTUImageFolder,
                        int currentHTUnum);

// What the additive-tree visualization draws: the visualization's inputs (Coeffs: the spline
// onto the picked shape; Picture: the reference's picture) and the starting form.
struct TGraphVisInputs {
    TVisInputs vis;
    // The spline onto the starting form's shape while a starting form is shown: every drawing is
    // then relative to it. Null: relative to the reference.
    const Txy* StartCoeffs = nullptr;
    bool HTUImagesLoaded = false;
    const TSpecimen* StartImage = nullptr; // the HTU images entry of the starting form's node
    const QImage* StartPicture = nullptr;  // that entry's picture, or null
};

// What a drawing decided besides its size: whether it was relative to the starting form (the
// "Relative to" items), whether "Background image" is enabled, and the picture it shows.
struct TGraphVisDrawn : TVisDrawn {
    bool RelativeToStart = false;
    bool BackgroundImageEnabled = false;
    const QImage* BackgroundImage = nullptr;
};

// The choices of a drawing, made before anything is drawn (so they hold even when the drawing
// fails): relative to the starting form or not, the state of "Background image", the picture.
TGraphVisDrawn GraphVisChoices(const TGraphVisInputs& in);

// The base and the picked shape T in base's frame. Relative to the reference, the base is the
// reference as read (or the consensus) and T is as in the tree visualization. Relative to a
// starting form whose node has an HTU configuration, the base is that configuration as stored
// (on its picture: the box is the picture) and T is carried into its frame, at its centroid and
// scaled by its centroid size. Otherwise the base is the starting form's shape in the
// reference's frame and T is the picked shape in the same frame, so that a picked shape equal
// to the starting form is drawn undeformed. This also holds when the reference has a picture
// and HTU images are loaded: relative to the starting form the node's configuration and
// picture are used, relative to the reference the reference and its picture.
TVisShape BuildGraphVisShape(const TGraphVisInputs& in);

// Draws the picked shape as a deformation of the base on any device, as DrawVisualization does,
// with the arrows PointWidth wide and the base's curves carried by the spline from base onto T.
// "Background image" is enabled relative to the reference when the reference has a picture,
// relative to a starting form when HTU images are loaded; it shows the base's picture. A
// coordinate that is not a finite number ends the drawing with ElmkException "Invalid floating
// point operation".
TGraphVisDrawn DrawGraphVisualization(QPainter& canvas, const TVisPlotStyle& style,
                                      const TVisView& view, const TGraphVisInputs& in,
                                      QColor printBackground, int width, int height);
