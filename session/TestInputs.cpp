/*
 * Prepares the inputs of the tests on shapes from files, the workspace and option texts. The
 * variables of the OTUs are first gathered into one set of sources, from which RateGroups can then
 * draw a column as group names. Landmark blocks are parsed separately, needing only the text and
 * the number of landmarks.
 */
#include "session/TestInputs.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/TextReader.h"
#include "io/PointList.h"
#include "session/ReadSteps.h"
#include "session/Workspace.h"

#include <set>

TDelimitedTable ReadCovariates(const std::string& path) {
    // Opening and parsing both happen inside the call, so that an error of either names the file.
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
    const CentroidSizes sizes = ws.centroidSizes();
    sources.sizes = sizes.otus;
    sources.unscaled = sizes.unscaled;
    // The group table and the covariates are handed on as plain pointers, so the workspace and the
    // covariates table must outlive the use of the sources.
    sources.groups = ws.Groups.get();
    sources.covariates = covariates;
    sources.covariateKey = covariateKey;
    return sources;
}

std::vector<std::string> RateGroups(const std::string& column,
                                    const ModelVariableSources& sources) {
    ModelFormula formula;
    // The column is looked up as a formula of one variable, so that it is found by the same rules
    // as a model's variables; its values are then the first column of the result.
    formula.variables.push_back({column, false});
    const VariableTable table = ModelVariables(formula, sources);
    const VariableColumn& c = table.columns.front();
    if (c.isFactor()) return c.texts;
    // A measurement would make every OTU a group of its own: numbers are taken as group codes
    // only when they repeat.
    if (std::set<double>(c.numbers.begin(), c.numbers.end()).size() == c.numbers.size())
        throw ElmkException(Format("The groups' column '%s' gives every OTU its own number: "
                                   "name a column of groups",
                                   column));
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
            // For "1-9:10-37" the first pass takes "1-9" and sets start to 4. The second finds no
            // colon; colon - start is then a huge length, which substr cuts at the end of the
            // text, giving "10-37".
            blocks.push_back(ParsePointList(text.substr(start, colon - start), nLandmarks));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        // The check stays inside the try, so that errors about the blocks as a whole get the
        // option and its text in front, like those of a single list.
        CheckLandmarkBlocks(blocks, nLandmarks);
    } catch (const ElmkException& e) {
        throw ElmkException(option + " " + text + ": " + e.what());
    }
    return blocks;
}
