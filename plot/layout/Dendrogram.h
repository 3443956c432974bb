#pragma once
#include "core/Coords.h"
#include "plot/layout/CollapsedClades.h"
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

// A collapsed clade as drawn: the lines from the apex (the node) to both ends of the base, at
// the x of the clade's furthest tip from `top` to `bottom`, are among the tree's lines; its label
// ("12 tips") is anchored at the middle of the base.
struct TTriangle {
    int node = 0;
    int tips = 0;
    Ticoords apex;
    int baseX = 0;
    int top = 0;
    int bottom = 0;
    TTreeLabel label;
};

// A tip inside a collapsed clade: its name and the node of the triangle that holds it.
struct THiddenTip {
    std::string text;
    int node = 0;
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
    int nRows = 0; // the rows the tree takes: its OTUs, fewer with collapsed clades
    // With collapsed clades: the triangles (top to bottom), the tips they hold, and the segments
    // inside them (segment k at k - 1), which are neither drawn nor picked; empty without.
    std::vector<TTriangle> triangles;
    std::vector<THiddenTip> hiddenTips;
    std::vector<bool> hiddenHoriz;
    std::vector<bool> hiddenVert;
};

// The level axis below the n rows, from x = 0 to 1, with its six ticks.
void AddLevelAxis(TDendrogram& d, const TTreeScale& s, int n);

// Lays out the dendrogram of `tree`: rows of equal junction levels that form a local maximum
// join at one node, leftmost first, so vertical segment k is cluster k of the ultrametric fit.
// With `collapsed` (made from DendrogramClades of the tree) the tips take its rows, and its
// triangles replace their clades; the segments keep their numbers.
TDendrogram LayoutDendrogram(const TTree_mx& tree, const TTreeScale& scale,
                             const TCollapsedLayout* collapsed = nullptr);

// The clade of every node of the dendrogram (node k: vertical segment k), tips in its rows.
std::vector<TClade> DendrogramClades(const TTree_mx& tree);

// Adds the triangle of the collapsed `node` to the layout: its three lines and its label.
void AddTriangle(TDendrogram& d, int node, int tips, Ticoords apex, int baseX, int top, int bottom);

// The top-left corner of a label of `textWidth` pixels: right of its anchor, or ending left of
// it when flipped, `radius` pixels away and 2 x radius above.
Ticoords LabelTopLeft(Ticoords anchor, int textWidth, int radius, bool flipped);
