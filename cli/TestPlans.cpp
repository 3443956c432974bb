/*
 * Prepares the model and rate-group tests from the batch options, so that bad input raises an
 * exception before the tests run. Both plans take their variables from one RunVariables, which
 * lives only as long as the planning call; the results are returned by value.
 */
#include "cli/TestPlans.h"

#include "comparative/LeastSquaresMeans.h"
#include "core/ElmkException.h"
#include "session/ModelVariables.h"
#include "session/TestInputs.h"

namespace {

// Where the variables of the OTUs come from: the run's covariates, group table and sizes.
struct RunVariables {
    TDelimitedTable covariates;
    ModelVariableSources sources;

    // The sources may point at this object's own covariates, so a copy would refer to the table of
    // another object.
    RunVariables(const RunVariables&) = delete;
    RunVariables(const Workspace& ws, const BatchOptions& o) {
        if (!o.covariates.empty()) covariates = ReadCovariates(o.covariates);
        sources = WorkspaceVariableSources(ws, o.covariates.empty() ? nullptr : &covariates,
                                           o.covariateKey);
    }
};

// The column of --pairwise must be a factor of the model.
void CheckPairwise(const DesignMatrix& design, const VariableTable& table,
                   const std::string& column) {
    try {
        // Called only for its exception; the term found is dropped.
        FactorTerm(design, table, column);
    } catch (const ElmkException& e) {
        throw ElmkException("--pairwise " + column + ": " + e.what());
    }
}

} // namespace

ShapeModelRequest PlanShapeModel(const Workspace& ws, const BatchOptions& o, std::uint64_t seed) {
    ShapeModelRequest r;
    r.formula = o.model;
    const ModelFormula formula = ParseModelFormula(o.model);
    const RunVariables v(ws, o);
    r.variables = ModelVariables(formula, v.sources);
    // The design is needed here just to raise its errors and to check the --pairwise column.
    const DesignMatrix design = BuildDesignMatrix(formula, r.variables); // its errors first
    if (!o.pairwise.empty()) CheckPairwise(design, r.variables, o.pairwise);
    // The option counts from 1, the enum from 0: 3 becomes 2.
    r.options.type = static_cast<SumsOfSquares>(o.ss - 1);
    r.options.permutations = o.permutations;
    r.options.seed = seed;
    return r;
}

std::vector<std::string> PlanRateGroups(const Workspace& ws, const BatchOptions& o) {
    const RunVariables v(ws, o);
    return RateGroups(o.ratesBy, v.sources);
}
