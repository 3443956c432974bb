#pragma once
#include "core/Coords.h"
#include "plot/layout/FindSegment.h"
#include "plot/layout/TreeSegments.h"

#include <vector>

// The points of a morphospace on its two axes: the OTUs' and the HTUs' scores. HTU entry r - 1
// is row r of HTUWeightMatrix.
struct TSpacePoints {
    std::vector<double> otuX, otuY;
    std::vector<double> htuX, htuY;
};

// The tree drawn through the space: the branches of the tree plot's segments (the additive-tree
// plot's or the dendrogram's), whose ends name HTU rows as FrameWeights reads them.
struct TSpaceTree {
    const THorizLines* branches = nullptr; // null: no tree
    int htuOffset = 0;
};

// One scale for both axes: pixels per unit, and the data point at pixel (0, 0); y grows upward in
// the data and downward in pixels.
struct TSpaceScale {
    double factor = 1;
    double x0 = 0; // data x at pixel x = 0
    double y0 = 0; // data y at pixel y = 0

    Ticoords map(double x, double y) const;
    void unmap(int px, int py, double& x, double& y) const;
};

struct TSpaceTick {
    double value = 0;
    int pixel = 0; // x of an x tick, y of a y tick
};

// One branch in the plane: horizontal segment `segment` of the tree, from its parent to its child.
struct TSpaceBranch {
    int segment = 0;
    Ticoords from, to;
};

// Margins around the plotting frame: room for the tick numbers and the axis titles.
struct TSpaceMargins {
    int left = 70;
    int top = 20;
    int right = 20;
    int bottom = 55;
};

// A morphospace laid out in pixels: the frame, every point, the branches and the ticks (one
// step, the same on both axes).
struct TMorphospaceLayout {
    TSpaceScale scale;
    int left = 0, top = 0, right = 0, bottom = 0; // the plotting frame
    std::vector<Ticoords> otus, htus;
    std::vector<TSpaceBranch> branches;
    std::vector<TSpaceTick> xTicks, yTicks;
    double tickStep = 1;
    int tickDecimals = 0; // decimals that tell the ticks apart
};

// The data box of the points padded by 5 % on every side, fitted into the frame inside the
// margins with the same scale on both axes and centred. A box without extent along one axis takes
// the other's; a box without any extent is one unit wide.
TMorphospaceLayout LayoutMorphospace(const TSpacePoints& points, const TSpaceTree& tree, int width,
                                     int height, const TSpaceMargins& margins = {});

// 1, 2 or 5 times a power of ten, the smallest such step that cuts `range` into at most
// `most` parts.
double NiceStep(double range, int most);

// What a click at a pixel hits, within `radius` pixels: an HTU (a node of the tree), an OTU, a
// branch (the point on it nearest to the pixel, as a proportion from its parent end), or else the
// plane. Nodes and OTUs win over branches.
struct TSpaceHit {
    enum class Kind { Plane, Otu, Htu, Branch };
    Kind kind = Kind::Plane;
    int otu = 0;    // 0-based OTU, for Otu
    int htuRow = 0; // HTU row (1-based), for Htu
    TTreePoint
        tree; // for Htu (vertical segment htuRow) and Branch (a horizontal one), with its pixel
    double x = 0, y = 0; // the data point of the pixel
};
TSpaceHit HitMorphospace(const TMorphospaceLayout& layout, const TSpaceTree& tree, int x, int y,
                         int radius = 4);

// The pixel of a point of the tree: a node (vertical segment k is HTU row k, as the tree plots'
// shapes read it) at its HTU, a branch point (1 - p) parent + p child.
Ticoords TreePointPixel(const TMorphospaceLayout& layout, const TSpaceTree& tree,
                        const TTreePoint& p);
