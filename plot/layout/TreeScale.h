#pragma once
#include "core/Coords.h"

// The working scale of a dendrogram: x is the normalized level (0 at the root end of the axis, 1
// at the OTUs, labels up to max_x: 1.2, or further when the widest label needs more room), y
// counts rows from the bottom (row 1 at y = nOTUs, the axis at nOTUs + 0.9). Pixels grow to the
// right and down.
struct TTreeScale {
    double min_x = 0;
    double max_x = 1.2;
    double min_y = 1;
    double max_y = 2;
    double range_x = 1.2;
    double range_y = 1;
    double FactX = 1;   // pixels per unit of x
    double FactY = 1;   // the row pitch in pixels
    double RowZoom = 1; // FactY over the plain row pitch (a window's zoom)
    int xMargin = 0;
    int yMargin = 0;
    int scroll = 0; // the vertical scroll offset in pixels
    bool flipped = false;

    // Plot coordinates to pixels. Flipped, the tree (x 0 .. 1) is mirrored into max_x - 1 .. max_x
    // with its OTUs at max_x - 1, and the label anchors beyond 1 move to the left of the OTUs.
    Ticoords MapPoint(double X, double Y) const;
};

// The row pitch of labels of `labelHeight` points on a device of `dpiY` dots per inch: one and a
// half character heights in pixels.
int RowPitch(int labelHeight, int dpiY);

// The scale of a tree of n OTUs drawn `width` pixels wide with rows `rowPitch` pixels apart. The
// labels take a sixth of the width between the margins, or `labelPixels` when that is more (at
// most two thirds of it), so that the widest label is never cut.
TTreeScale TreeScale(int nOTUs, int width, int rowPitch, int xMargin, int yMargin, bool flipped,
                     int scroll = 0, int labelPixels = 0);

// Widens the label column of `s` (laid out from min_x to 1.2) to `labelPixels` when the plain
// column is narrower; the tree keeps at least a third of the width.
void FitLabelColumn(TTreeScale& s, int width, int labelPixels);

// The vertical scroll bar of a tree taller than its paint box.
struct TTreeScrollBar {
    bool visible = false;
    int maximum = 0;   // the last row's offset: (n - 1) rows
    int smallStep = 0; // one row
    int largeStep = 0; // five rows
};

TTreeScrollBar TreeScrollBar(int nOTUs, int rowPitch, int plotHeight);
