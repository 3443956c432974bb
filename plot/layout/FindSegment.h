#pragma once
#include "plot/layout/TreeSegments.h"

// A point of the tree: a node (vertical segment `number`) or a place on a branch (horizontal
// segment `number`, `proportion` of the way from the parent end to the child end), with its
// pixel.
struct TTreePoint {
    bool vertical = false;
    int number = 0;
    double proportion = 0;
    int x = 0;
    int y = 0;
};

// The proportion of the way from h's parent end to its child end at pixel x (x between the ends).
using TBranchProportion = double (*)(const THorizLine& h, int x);

// Straight along the branch; a branch of no length gives 0 (its parent node).
double LinearProportion(const THorizLine& h, int x);
// Eased toward the ends, l^2 / (l^2 + (1 - l)^2) of the straight proportion l, so that the ends
// are easier to reach (a quarter of the way gives 0.1); a branch of no length gives 1 (its child,
// drawn at the same place).
double EasedProportion(const THorizLine& h, int x);

// The segment within 4 pixels of (x, y). Branches are tried first, so near a junction the branch
// wins over the node. A branch hit keeps x and takes the branch's y; a node hit snaps to the
// middle of its vertical segment.
bool FindSegment(const THorizLines& horiz, const TVertLines& vert, int x, int y, TTreePoint& hit,
                 TBranchProportion proportion = LinearProportion);

// The point put back on its segment as the segments lie now (after the tree was laid out afresh):
// a node at the middle of its bar, a branch point at the pixel whose proportion is nearest to its
// own. A point whose segment no longer exists is left as it is.
void ResnapPoint(TTreePoint& p, const THorizLines& horiz, const TVertLines& vert,
                 TBranchProportion proportion);
