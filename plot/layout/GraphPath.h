#pragma once
#include "plot/layout/FindSegment.h"
#include "plot/layout/TreeSegments.h"
#include "plot/layout/VisFrames.h"

#include <memory>

// A path between any two points of the additive-tree plot (segments of LayoutGraph): from the
// first frame of `seq` up to the nearest node the two points share and down again to the last
// frame. Every segment passed contributes a frame, inserted before the ending frame and marked not
// computed: a node (Prop 1, the middle of its bar) or the parent end of a branch (Prop 0). A start
// and end on one branch, or a start on the branch just above the end's node, insert nothing.
// Frame y positions are content pixels (`scroll` added back).
void BuildGraphPath(TVisSeqList& seq, const THorizLines& horiz, const TVertLines& vert, int scroll);

// The path from `from` to `to` on an unscrolled additive-tree plot.
std::unique_ptr<TVisSeqList> GraphPathBetween(const TTreePoint& from, const TTreePoint& to,
                                              const THorizLines& horiz, const TVertLines& vert,
                                              int nLM);
