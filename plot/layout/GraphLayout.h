#pragma once
#include "core/Tmatrix.h"
#include "plot/layout/Dendrogram.h"
#include "plot/layout/TreeScale.h"
#include "tree/TreeDescriptors.h"

#include <vector>

// The texts an additive-tree drawing writes beside its nodes.
struct TGraphTexts {
    bool ShowHTUNumbers = false;
    bool ShowOTUNumbers = false; // OTU numbers instead of labels
    const TStringList* OTULabels = nullptr;
    const TStringList* TranslateLabels = nullptr; // replaces OTULabels where it has the entry
};

// An additive tree laid out in pixels. The tip labels are anchored at the tip (the text starts
// `radius` right of it, or ends `radius` left of it when flipped, its top half a character above
// the row); `d` holds no labels, and its segments are those of the additive-tree plot:
//   vertical segment m: the node that is HTU m (HTU = HTU number - 1, parentHoriz = its branch);
//   horizontal segments in preorder, one for every node but the root (HTU = the parent's HTU
//   number - 1, TU = the node's ID), zero-length branches included.
struct TGraphLayout {
    TDendrogram d;
    std::vector<TTreeLabel> tipLabels;  // in preorder, top to bottom
    std::vector<TTreeLabel> htuNumbers; // anchored at the node's bar, its middle height
    bool cladogram = false;             // every length is 0: drawn by topology, tips at x = 1
};

// The scale of the additive-tree plot: x from -0.02 to 1.2 across the width between the margins,
// or further right when the widest label needs more than that (as TreeScale).
TTreeScale GraphScale(int nOTUs, int width, int rowPitch, int xMargin, int yMargin, bool flipped,
                      int scroll = 0, int labelPixels = 0);

// Lays out the tree in preorder: x is the distance from the root over TreeMaxDepth; tips take
// rows n .. 1 from top to bottom and a node spans its first to its last child. A node with one
// child is a node of its own (a one-point bar at its child's row), so that vertical segment m
// stays HTU m. A tree whose depth is 0 is drawn as a cladogram: a node at 1 - (its edges down to
// the farthest tip) / (the root's), so every tip lies at x = 1.
// With `collapsed` (made from GraphClades of the tree) the tips take its rows, and its triangles
// replace their clades, their bases at the x of the clade's furthest tip; the segments keep
// their numbers.
TGraphLayout LayoutGraph(const TAdditiveTree& tree, const TTreeScale& scale,
                         const TGraphTexts& texts, const TCollapsedLayout* collapsed = nullptr);

// The clade of every node of the additive tree (node m: vertical segment m, HTU m), tips in
// preorder, top to bottom.
std::vector<TClade> GraphClades(const TAdditiveTree& tree);
