#include "session/TestInputs.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/TextReader.h"
#include "io/PointList.h"
#include "session/ReadSteps.h"
#include "session/Workspace.h"

TDelimitedTable ReadCovariates(const std::string& path) {
    return NamingFile(path, [&] {
        TextReader f(path);
        return ReadDelimitedTable(f);
    });
}

ModelVariableSources WorkspaceVariableSources(const Workspace& ws,
                                              const TDelimitedTable* covariates,
                                              const std::string& covariateKey) {
    ModelVariableSources sources;
    sources.otuNames = ws.otuRowNames();
    sources.sizes = ws.centroidSizes().otus;
    sources.groups = ws.Groups.get();
    sources.covariates = covariates;
    sources.covariateKey = covariateKey;
    return sources;
}

std::vector<std::string> RateGroups(const std::string& column,
                                    const ModelVariableSources& sources) {
    ModelFormula formula;
    formula.variables.push_back({column, false});
    const VariableTable table = ModelVariables(formula, sources);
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
