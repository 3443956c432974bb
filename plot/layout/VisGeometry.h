#pragma once
#include "core/Coords.h"
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"

#include <array>
#include <memory>
#include <vector>

// The geometry of a shape visualization, without a canvas: the isotropic scale of the data box,
// the deformed grid and the arrowheads, all in integer pixels.

// A data box and one factor (pixels per data unit) for both axes inside the margins.
struct TVisScale {
    double min_x = 0, min_y = 0, max_x = 1, max_y = 1;
    double range_x = 1, range_y = 1;
    double FactX = 1, FactY = 1;
    int xMargin = 0, yMargin = 0;

    // The pixel of a data point: y grows upward in the data and downward on the canvas. A point
    // that is not a finite number raises ElmkException "Invalid floating point operation".
    Ticoords MapDataPoint(double x, double y) const;
    // The same pixel unrounded, for lines that should stay smooth on any device.
    Tcoords MapDataPointF(double x, double y) const;
};

// Stores the data box, its corners and extents, in a scale that holds one.
template <class Scale>
void SetDataBox(Scale& s, double xmin, double ymin, double xmax, double ymax) {
    s.min_x = xmin;
    s.min_y = ymin;
    s.max_x = xmax;
    s.max_y = ymax;
    s.range_x = xmax - xmin;
    s.range_y = ymax - ymin;
}

// Both axes get the smaller of the two factors that fit the box into the canvas inside the
// margins (the x factor on a tie). A box without extent along one axis takes the other axis's
// factor; a box without any extent raises ElmkException.
TVisScale SetIsotropicScale(double xmin, double ymin, double xmax, double ymax, int width,
                            int height, int xMargin, int yMargin);

// The one factor (pixels per data unit) of both axes that fits a box of range_x x range_y into
// an area of areaW x areaH pixels: the x factor when the box is no taller for its width than
// aspectW x aspectH, otherwise the y factor. An axis without extent takes the other axis's
// factor; an area smaller than nothing gets 0. At least one range must be positive.
double IsotropicFactor(double range_x, double range_y, double areaW, double areaH, double aspectW,
                       double aspectH);

// The lines of the grid: nx lines of constant x, dx apart, and ny of constant y, dy apart. A
// square grid puts nX lines across the longer side and as many along the other as its step
// gives (at least 2); nY is then not used.
struct TGridCounts {
    int nx = 2, ny = 2;
    double dx = 1, dy = 1;
};
TGridCounts GridCounts(double W, double H, int nX, int nY, bool square);

// The grid from (xmin, ymin) on, carried by the spline W of `base`, as polylines in unrounded
// pixels: first the lines of constant x, then those of constant y. Each cell side is drawn
// through `steps` points of the spline (1: straight from node to node), so that the bending
// inside a cell shows.
std::vector<std::vector<Tcoords>> GridPolylines(const TVisScale& scale, const TSpecimen& base,
                                                const Txy& W, double xmin, double ymin,
                                                const TGridCounts& counts, int steps = 1);

// The number of points per cell side that keeps every piece of a grid line at most about
// `maxPiece` pixels long on a scale that draws a cell `cellPixels` wide (at least 1, at most
// 64).
int GridSteps(double cellPixels, double maxPiece);

// The two strokes of an open arrowhead at (x2, y2), pi/7 each side of the shaft: a quarter of
// the arrow long but at most maxHead pixels; none when that is 3 pixels or less.
struct TArrowHead {
    bool drawn = false;
    Ticoords left, right;
};
TArrowHead ArrowHead(int x1, int y1, int x2, int y2, double maxHead);

// The angle of the vector (dx, dy) in radians, in (-pi, pi]: +-pi/2 by the sign of dy when dx is
// 0 (-pi/2 for the null vector), pi for a vector pointing along the negative x axis.
double VectorAngle(double dx, double dy);

// What a visualization draws besides the grid: the base configuration (the reference as read,
// or the consensus), the picked shape T mapped into base's frame, and the spline from base onto
// T that deforms the grid and the curves.
struct TVisShape {
    std::unique_ptr<TSpecimen> base;
    std::unique_ptr<TSpecimen> T;
    std::unique_ptr<Txy> spline;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0; // the box: base's landmarks, or its picture
    bool onPicture = false;                        // the box is the picture's
    // the linear part of the map from the consensus frame into base's frame, row by row
    std::array<double, 4> frame{1, 0, 0, 1};
};

// The box of a drawing: the grid covers it, the scale fits it.
struct TVisBox {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// The box of the base's and the picked shape's landmarks together, grown on every side by
// `share` of its longer side, so that the grid reaches beyond the outermost landmarks. A shape
// drawn on its picture keeps the picture's box.
TVisBox GridBox(const TVisShape& v, double share);

// The box grown evenly on both ends of its shorter side to a whole number of the cells of a
// square grid of nX lines across its longer side, so that the grid ends as far beyond the
// landmarks on one side as on the other and never short of them.
TVisBox WholeCellBox(const TVisBox& box, int nX);

// The box that holds `box` and its grid as the spline W of `base` bends it (the grid's lines
// sampled at `steps` points per cell side), so that no bent line leaves the picture.
TVisBox BentGridBox(const TVisBox& box, const TSpecimen& base, const Txy& W,
                    const TGridCounts& counts, int steps);

// The isotropic scale that fits `box` into the area of width x height pixels at (left, top),
// `margin` pixels inside each side, centred both ways.
TVisScale CentredScale(const TVisBox& box, int left, int top, int width, int height, int margin);

// Magnifies the change from base to T `factor` times (T := base + factor (T - base), so that
// small changes become visible) and makes the spline afresh; factor 1 leaves the shape as it is.
void MagnifyShape(TVisShape& v, double factor);

// `coeffs` is the spline from the consensus onto the picked shape. The shape is carried into the
// frame of the reference as read (RefOriginal, rotated back by RefRotation) when there is one;
// otherwise it stays in the consensus frame. A picture of pictureWidth x pictureHeight pixels
// (0 for none) makes the box.
TVisShape BuildVisShape(const TSpecimen& RefSpecimen, const TSpecimen* RefOriginal,
                        const Tmatrix* RefRotation, const Txy& coeffs, int pictureWidth,
                        int pictureHeight);

// Completes a shape whose base and T are set: both checked to be finite numbers (ElmkException
// "Invalid floating point operation" otherwise), their centroids and boxes, the spline from base
// onto T and the box drawn (the picture's when there is one, base's landmarks otherwise).
void FinishVisShape(TVisShape& v, int pictureWidth, int pictureHeight);
