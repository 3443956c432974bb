#pragma once
#include "cli/BatchOptions.h"
#include "comparative/LandmarkBlocks.h"
#include "session/ShapeModelResult.h"
#include "session/TestInputs.h"
#include "session/Workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// The tests of a run on the shapes, each checked before any file is written.

// The shape model of a run, checked before any file is written: the formula, its variables
// from the covariates, the group table and the sizes, and its design matrix. Raises
// ElmkException for a bad formula, table or design, and for a --pairwise column that is not a
// factor of the model.
ShapeModelRequest PlanShapeModel(const Workspace& ws, const BatchOptions& o, std::uint64_t seed);

// The group of each OTU for --rates-by: the column's values (numbers as written), from the
// covariates or the group table as for a model.
std::vector<std::string> PlanRateGroups(const Workspace& ws, const BatchOptions& o);
