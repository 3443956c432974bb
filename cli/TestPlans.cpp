#include "cli/TestPlans.h"

#include "comparative/LeastSquaresMeans.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/TextReader.h"
#include "io/PointList.h"
#include "session/ModelVariables.h"
#include "session/ReadSteps.h"

namespace {

// The variables of the formula for the OTUs, from the run's covariates, group table and sizes.
VariableTable Variables(const Workspace& ws, const BatchOptions& o, const ModelFormula& formula) {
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
    sources.covariates = o.covariates.empty() ? nullptr : &covariates;
    sources.covariateKey = o.covariateKey;
    return ModelVariables(formula, sources);
}

// The column of --pairwise must be a factor of the model.
void CheckPairwise(const DesignMatrix& design, const VariableTable& table,
                   const std::string& column) {
    try {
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
    r.variables = Variables(ws, o, formula);
    const DesignMatrix design = BuildDesignMatrix(formula, r.variables); // its errors first
    if (!o.pairwise.empty()) CheckPairwise(design, r.variables, o.pairwise);
    r.options.type = static_cast<SumsOfSquares>(o.ss - 1);
    r.options.permutations = o.permutations;
    r.options.seed = seed;
    return r;
}

std::vector<std::string> PlanRateGroups(const Workspace& ws, const BatchOptions& o) {
    ModelFormula formula;
    formula.variables.push_back({o.ratesBy, false});
    const VariableTable table = Variables(ws, o, formula);
    const VariableColumn& c = table.columns.front();
    if (c.isFactor()) return c.texts;
    std::vector<std::string> groups;
    for (double x : c.numbers)
        groups.push_back(FloatToStr(x));
    return groups;
}

LandmarkBlocks ParseLandmarkBlocks(const std::string& text, int nLandmarks,
                                   const std::string& option) {
    LandmarkBlocks blocks;
    try {
        size_t start = 0;
        for (;;) {
            const size_t colon = text.find(':', start);
            blocks.push_back(ParsePointList(text.substr(start, colon - start), nLandmarks));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        CheckLandmarkBlocks(blocks, nLandmarks);
    } catch (const ElmkException& e) {
        throw ElmkException(option + " " + text + ": " + e.what());
    }
    return blocks;
}
