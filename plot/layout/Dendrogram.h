#pragma once
#include "core/Coords.h"
#include "plot/layout/TreeScale.h"
#include "plot/layout/TreeSegments.h"
#include "tree/TreeMatrix.h"

#include <string>
#include <vector>

struct TPixelLine {
    Ticoords from;
    Ticoords to;
};

// One OTU label: its text and the pixel it is placed from (see LabelTopLeft).
struct TTreeLabel {
    Ticoords anchor;
    std::string text;
};

// Everything a dendrogram draws, in pixels, and the segments it records. The tree's lines are in
// drawing order: each node's branches top to bottom, then the node itself, then the next node;
// the root stem, when there is one, last.
struct TDendrogram {
    TPixelLine axis;
    std::vector<TPixelLine> ticks; // six, at x = 0, 0.2, .., 1, each 5 pixels down from the axis
    // the numbers of a numbered axis or the length of a scale bar, anchored at the middle of
    // their baseline, and the axis's title (empty text: none) at the left end of its baseline
    std::vector<TTreeLabel> axisTexts;
    TTreeLabel axisTitle;
    std::vector<TTreeLabel> labels; // rows top to bottom
    std::vector<TPixelLine> treeLines;
    THorizLines HorizLines;
    TVertLines VertLines;
};

// The level axis below the n rows, from x = 0 to 1, with its six ticks.
void AddLevelAxis(TDendrogram& d, const TTreeScale& s, int n);

// Lays out the dendrogram of `tree`: rows of equal junction levels that form a local maximum
// join at one node, leftmost first, so vertical segment k is cluster k of the ultrametric fit.
TDendrogram LayoutDendrogram(const TTree_mx& tree, const TTreeScale& scale);

// The top-left corner of a label of `textWidth` pixels: right of its anchor, or ending left of
// it when flipped, `radius` pixels away and 2 x radius above.
Ticoords LabelTopLeft(Ticoords anchor, int textWidth, int radius, bool flipped);
