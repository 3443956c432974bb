#pragma once
#include "comparative/DesignMatrix.h"
#include "comparative/LandmarkBlocks.h"
#include "io/DelimitedTable.h"
#include "session/ModelVariables.h"

#include <string>
#include <vector>

class Workspace;

// The inputs of the tests on the shapes (shape model, rates among groups, integration), built
// the same way by both front ends.

// A covariates table (comma- or tab-separated) with a row per OTU; errors name the file.
TDelimitedTable ReadCovariates(const std::string& path);

// Where the variables of the OTUs come from: the workspace's OTU names, sizes and group table,
// and the covariates when given (their key column by name; empty: the first).
ModelVariableSources WorkspaceVariableSources(const Workspace& ws,
                                              const TDelimitedTable* covariates,
                                              const std::string& covariateKey);

// The group of each OTU for the rates among groups: the column's values, numbers as written.
// Raises ElmkException as ModelVariables does.
std::vector<std::string> RateGroups(const std::string& column, const ModelVariableSources& sources);

// Blocks of landmarks written "1-9:10-37" (point lists separated by ':'), numbered as the points
// kept; `option` names them in the errors.
LandmarkBlocks ParseLandmarkBlocks(const std::string& text, int nLandmarks,
                                   const std::string& option);
