#pragma once
#include "core/Coords.h"
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"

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

// The grid from (xmin, ymin) on, carried by the spline W of `base`, as
// polylines through the mapped grid nodes: first the lines of constant x, then those of
// constant y.
std::vector<std::vector<Ticoords>> GridPolylines(const TVisScale& scale, const TSpecimen& base,
                                                 const Txy& W, double xmin, double ymin,
                                                 const TGridCounts& counts);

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
};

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
