/*
 * Turns the batch options into a shape model request, parsing the formula before the covariates
 * are read and the variables are looked up.
 */
#include "cli/ShapeModelPlan.h"

#include "core/TextReader.h"
#include "session/ModelVariables.h"
#include "session/ReadSteps.h"

ShapeModelRequest PlanShapeModel(const Workspace& ws, const BatchOptions& o, std::uint64_t seed) {
    ShapeModelRequest r;
    r.formula = o.model;
    const ModelFormula formula = ParseModelFormula(o.model);
    TDelimitedTable covariates;
    if (!o.covariates.empty())
        covariates = NamingFile(o.covariates, [&] {
            TextReader f(o.covariates);
            return ReadDelimitedTable(f);
        });
    ModelVariableSources sources;
    sources.otuNames = ws.otuRowNames();
    sources.sizes = ws.centroidSizes().otus;
    sources.groups = ws.Groups.get();
    // Points at the local table, so the sources serve only within this function.
    sources.covariates = o.covariates.empty() ? nullptr : &covariates;
    sources.covariateKey = o.covariateKey;
    r.variables = ModelVariables(formula, sources);
    BuildDesignMatrix(formula, r.variables); // its errors before the first file
    // The option counts from 1 and the enum from 0: 2 becomes 1.
    r.options.type = static_cast<SumsOfSquares>(o.ss - 1);
    r.options.permutations = o.permutations;
    r.options.seed = seed;
    return r;
}
