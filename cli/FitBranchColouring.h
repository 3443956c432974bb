#pragma once
#include "plot/draw/BranchColours.h"
#include "session/TreeStatistics.h"

#include <optional>

class Workspace;

// The additive tree's branches coloured by the shape change or the rate along each (from the
// statistics of the fit), for the segments of the additive-tree plot: its segments follow the
// tree's preorder whatever the plot's size, so one colouring serves every drawing of the tree.
// None when `by` is None or the fit has no statistics.
std::optional<TBranchColouring> FitBranchColouring(const Workspace& ws, BranchColouring by);
