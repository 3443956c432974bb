#pragma once
#include "plot/TreeSegments.h"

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

// The segment within 4 pixels of (x, y). Branches are tried first, so near a junction the branch
// wins over the node. A branch hit keeps x and takes the branch's y; a node hit snaps to the
// middle of its vertical segment. A branch of no length gives proportion 0 (its parent node).
bool FindSegment(const THorizLines& horiz, const TVertLines& vert, int x, int y, TTreePoint& hit);
