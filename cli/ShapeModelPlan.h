#pragma once
#include "cli/BatchOptions.h"
#include "session/ShapeModelResult.h"
#include "session/Workspace.h"

#include <cstdint>

// The shape model of a run, checked before any file is written: the formula, its variables
// from the covariates, the group table and the sizes, and its design matrix. Raises
// ElmkException for a bad formula, table or design.
ShapeModelRequest PlanShapeModel(const Workspace& ws, const BatchOptions& o, std::uint64_t seed);
