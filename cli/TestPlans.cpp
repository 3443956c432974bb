#include "cli/TestPlans.h"

#include "session/ModelVariables.h"
#include "session/TestInputs.h"

namespace {

// Where the variables of the OTUs come from: the run's covariates, group table and sizes.
struct RunVariables {
    TDelimitedTable covariates;
    ModelVariableSources sources;

    RunVariables(const RunVariables&) = delete;
    RunVariables(const Workspace& ws, const BatchOptions& o) {
        if (!o.covariates.empty()) covariates = ReadCovariates(o.covariates);
        sources = WorkspaceVariableSources(ws, o.covariates.empty() ? nullptr : &covariates,
                                           o.covariateKey);
    }
};

} // namespace

ShapeModelRequest PlanShapeModel(const Workspace& ws, const BatchOptions& o, std::uint64_t seed) {
    ShapeModelRequest r;
    r.formula = o.model;
    const ModelFormula formula = ParseModelFormula(o.model);
    const RunVariables v(ws, o);
    r.variables = ModelVariables(formula, v.sources);
    BuildDesignMatrix(formula, r.variables); // its errors before the first file
    r.options.type = static_cast<SumsOfSquares>(o.ss - 1);
    r.options.permutations = o.permutations;
    r.options.seed = seed;
    return r;
}

std::vector<std::string> PlanRateGroups(const Workspace& ws, const BatchOptions& o) {
    const RunVariables v(ws, o);
    return RateGroups(o.ratesBy, v.sources);
}
