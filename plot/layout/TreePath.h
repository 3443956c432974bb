#pragma once
#include "plot/layout/TreeSegments.h"
#include "plot/layout/VisFrames.h"
#include "tree/ClusterSets.h"

// The OTUs below a point: a node's cluster, or the OTUs below a branch's child.
TSet PointOTUs(bool vertical, int number, const THorizLines& horiz, const TSet_matrix& Clusters);

// Fills in the path from the first frame of `seq` down to its last (the ending point): for every
// node passed, a node frame (Prop 1) and the start of the branch taken below it (Prop 0), in path
// order, inserted before the ending frame and marked not computed. Frame y positions are content
// pixels (`scroll` added back). The walk never climbs: it stops when the ending point does not lie
// below the current point. Returns true when the walk reached the ending point's segment.
bool BuildPath(TVisSeqList& seq, const THorizLines& horiz, const TVertLines& vert,
               const TSet_matrix& Clusters, int scroll);
