#pragma once
#include "core/Coords.h"
#include "plot/layout/View3d.h"

#include <vector>

// How a projected scene is painted: in what order, how strongly each item shows its depth, how
// bright a flat-shaded triangle is, and where the picture goes in its rectangle.

// The order to paint items of these depths in, farthest first (the painter's algorithm), so that
// nearer items cover farther ones; items of equal depth keep their order.
std::vector<int> DepthOrder(const std::vector<double>& depths);

// The depths of the items drawn, to make depth cues relative to them.
struct TDepthRange {
    double nearest = 0, farthest = 0;
};
TDepthRange DepthRange(const std::vector<double>& depths);

// 1 at the nearest depth, 0 at the farthest, linear between (clamped outside); 1 when the items
// have no depth extent. The drawing turns it into a point's size and darkness.
double DepthCue(double depth, const TDepthRange& range);

// The brightness of a flat triangle with corners a, b, c in view space under a light from
// direction `light` (view space, toward the light): the cosine between the triangle's normal
// and the light, taken on whichever side faces it, as surface files do not orient their faces
// alike. 0 for a triangle without area or a null light.
double LambertIntensity(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& light);

// Where the projected points go on a canvas: one scale for both axes and the pixel of the view
// origin; view y grows upward, pixel y downward.
struct TViewFit {
    double scale = 1;
    double offsetX = 0, offsetY = 0;

    Tcoords pixel(const TProjected& p) const {
        return {offsetX + scale * p.x, offsetY - scale * p.y};
    }
};

// The largest scale that puts the box of the projected points inside a width x height canvas,
// `margin` pixels in from every side, centred both ways; nothing is clipped. A box without
// extent along one axis is fitted along the other; a single point (or none) keeps scale 1 and
// goes to the centre. A canvas without room inside its margins gets scale 0.
TViewFit FitView(const std::vector<TProjected>& points, double width, double height, double margin);
