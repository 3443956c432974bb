#pragma once
#include "comparative/DesignMatrix.h"
#include "comparative/ModelFormula.h"
#include "io/DelimitedTable.h"
#include "session/SpecimenGroups.h"

#include <string>
#include <vector>

// Where the variables of a shape model come from, for the OTUs of the data.
struct ModelVariableSources {
    std::vector<std::string> otuNames; // per OTU: the specimen's ID or the group's name
    std::vector<double> sizes;         // per OTU: its centroid size
    // Specimens without SCALE= when others have one: their sizes are in other units, so `size`
    // is refused.
    std::vector<std::string> unscaled;
    // The group table, whose other columns hold variables of the specimens (a group's value the
    // mean of its specimens' numbers, or the one text they all give); null without groups.
    const TSpecimenGroups* groups = nullptr;
    // A table with a row per OTU, its key column matched to the OTU names as tree tips are
    // (exactly, else ignoring case and taking '_' for a blank); null without one.
    const TDelimitedTable* covariates = nullptr;
    std::string covariateKey; // empty: the first column
};

// The columns the formula names, a row per OTU: from the covariates, else from the group
// table, else `size`. A column whose every value is a number is a covariate, any other a
// factor; an empty cell or "NA" is no value. Raises ElmkException for a column in none of the
// sources, a key column not in the covariates, a row matched to several OTUs or an OTU matched
// by several rows, a text column that differs within a group, OTUs without a value, and `size`
// of specimens in different units.
VariableTable ModelVariables(const ModelFormula& formula, const ModelVariableSources& sources);
