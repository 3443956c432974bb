#pragma once
#include "comparative/PairwiseMeans.h"
#include "comparative/ShapeModelAnalysis.h"
#include "core/AddProc.h"

#include <optional>
#include <string>
#include <vector>

// What the shape model of a run asks for: the formula's right-hand side, the variables of the
// OTUs (ModelVariables) and the test's options.
struct ShapeModelRequest {
    std::string formula;
    VariableTable variables;
    ShapeModelOptions options;
};

// A fitted and tested shape model of the OTUs' aligned shapes.
struct ShapeModelResult {
    std::string formula;
    bool phylogenetic = false; // GLS on the additive tree; otherwise OLS
    int nLandmarks = 0, nDims = 0;
    std::vector<std::string> otuNames;
    VariableTable variables; // those of the OTUs the design was built from
    ShapeModelAnalysis analysis;
    // Each OTU's shape less the model's fitted part plus the mean shape (the intercept-only
    // fit), n x p k: shapes with the effects of the terms removed.
    std::vector<double> residualShapes;
    std::vector<double> shapes; // the OTUs' aligned coordinates the model was fitted to, n x p k
    std::optional<PairwiseTest> pairwise; // the least-squares means of a factor compared
};

// The shapes the model predicts at the smallest and largest value of a numeric term (a term of
// one covariate): the mean of the fitted shapes moved by the term's coefficient times the
// value's distance from the mean of the term.
struct TermExtremes {
    std::string term;     // "log(size)"
    std::string fileName; // "log-size": the term with the characters a file name avoids as '-'
    double min = 0, max = 0;
    std::vector<double> atMin, atMax; // p k coordinates each
};
std::vector<TermExtremes> NumericTermExtremes(const ShapeModelResult& r);

// The residual shapes: Y - X B plus the mean shape of the same (GLS or OLS) fit.
std::vector<double> ResidualShapes(const ShapeModel& model, const std::vector<double>& Y);

// The report: the model, the method and the ANOVA table as R prints one.
// A table's lines: the first column left-aligned, the others right-aligned, one space apart.
void ReportTable(const std::vector<std::vector<std::string>>& cells, const AddProc& report);

void ReportShapeModel(const ShapeModelResult& r, const AddProc& report);

// model.csv (the table: Df, SS, MS, Rsq, F, Z, P; NA where a row has no value) and
// model-coefficients.csv (a row per coefficient, a column per coordinate).
void WriteModelTable(const std::string& path, const ShapeModelResult& r);
void WriteModelCoefficients(const std::string& path, const ShapeModelResult& r);
