/*
 * Computes centroid sizes, fits and tests the shape model, compares least-squares means, and saves
 * all of these. The model is the shared state: analyzeShapeModel must run before the commands that
 * save its table, coefficients or residual shapes, and before comparePairwise. A pairwise
 * comparison is stored inside the model, so fitting a new model discards it. Saving without a
 * result returns false, whereas computing without the needed input throws.
 */
#include "core/CsvCell.h"
#include "core/CsvLine.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "io/SpecimenWriters.h"
#include "session/CentroidSizes.h"
#include "session/PairwiseReport.h"
#include "session/ShapeModelResult.h"
#include "session/Workspace.h"

namespace {

// The rows lie one after another with p * k numbers each: for p = 10 and k = 2, specimen 3 (from
// 0) starts at element 60. The count of names decides how many are read, so rows must hold at
// least names.size() * p * k values.
std::unique_ptr<TdataList> ShapesFromRows(const std::vector<double>& rows, int p, int k,
                                          const std::vector<std::string>& names) {
    auto list = std::make_unique<TdataList>();
    for (size_t s = 0; s < names.size(); ++s)
        list->Add(SpecimenFromRow(rows.data() + s * size_t(p * k), p, k, names[s]));
    return list;
}

bool ReadFromImages(const std::string& dataFile) {
    return UpperExt(dataFile) == ".TPS";
}

} // namespace

CentroidSizes Workspace::centroidSizes() const {
    if (!DataList) throw ElmkException("No data: the centroid sizes are of the data's specimens");
    return ComputeCentroidSizes(*DataList, Groups.get(), ReadFromImages(DataFileName));
}

bool Workspace::saveSizes(const std::string& path) {
    if (!DataList) return false;
    // Refused before any sizes are computed or a file is opened.
    if (UpperExt(path) != ".CSV") throw ElmkException("File extension must be CSV.");
    const CentroidSizes sizes = centroidSizes();
    const std::vector<std::string> names = otuRowNames();
    SafeFile file(path);
    CsvLine(file.out()) << ""
                        << "size"
                        << "n";
    // Names and sizes are counted separately, so the loop ends with the shorter list and reads
    // past neither.
    for (size_t o = 0; o < names.size() && o < sizes.otus.size(); ++o)
        CsvLine(file.out()) << CsvCell(names[o]) << sizes.otus[o]
                            << std::to_string(sizes.counts[o]);
    file.commit();
    Report(Format("Saving centroid sizes (%s) to file: %s", sizes.unit, path));
    if (!sizes.unscaled.empty())
        Report(Format("Warning: %d specimens have no SCALE= line while the others have one: "
                      "their sizes are in the data's units",
                      int(sizes.unscaled.size())));
    return true;
}

void Workspace::analyzeShapeModel(const ShapeModelRequest& request,
                                  const PermutationProgress& progress) {
    // The old model goes first, so a failure below leaves none rather than one that belongs to
    // another request.
    Model.reset();
    const TdataList* shapes = otuShapes();
    if (!shapes) throw ElmkException("No consensus: the shape model is of the aligned shapes");
    const bool phylogenetic = hasAdditiveTree();
    // Having no tree is allowed and leads to ordinary least squares; only a tree without
    // statistics is an error, as its tips and tree are dereferenced below.
    if (phylogenetic && !Statistics)
        throw ElmkException("The shape model needs the tree's statistics of the aligned shapes, "
                            "which this tree does not allow (see the report of the fit)");
    const TipData tips = phylogenetic ? Statistics->tips : AlignedTipData(*shapes);
    // The result is filled in a local object and moved to Model as the last step, so an exception
    // on the way never exposes a half-filled model.
    auto r = std::make_unique<ShapeModelResult>();
    r->formula = request.formula;
    r->phylogenetic = phylogenetic;
    r->nLandmarks = tips.nLandmarks;
    r->nDims = tips.nDims;
    r->otuNames = otuRowNames();
    r->variables = request.variables;
    r->analysis =
        AnalyzeShapeModel(request.formula, request.variables, tips,
                          phylogenetic ? &Statistics->tree : nullptr, request.options, progress);
    // Needs the finished fit, because it subtracts the fitted part from the very tip values the
    // model was given.
    r->residualShapes = ResidualShapes(r->analysis.model, tips.values);
    r->shapes = tips.values;
    // Reported before the move, which leaves r null.
    ReportShapeModel(*r, Report);
    Model = std::move(r);
}

bool Workspace::saveModelTable(const std::string& path) {
    if (!Model) return false;
    WriteModelTable(path, *Model);
    Report("Saving the shape model's table to file: " + path);
    return true;
}

bool Workspace::saveModelCoefficients(const std::string& path) {
    if (!Model) return false;
    WriteModelCoefficients(path, *Model);
    Report("Saving the shape model's coefficients to file: " + path);
    return true;
}

bool Workspace::saveModelResiduals(const std::string& path) {
    if (!Model) return false;
    // The names are those stored with the model, so they stay matched to its rows even if the
    // workspace's labels have changed since.
    auto list =
        ShapesFromRows(Model->residualShapes, Model->nLandmarks, Model->nDims, Model->otuNames);
    SaveSpecimens(path, *list);
    Report("Saving the shapes without the model's effects to file: " + path);
    return true;
}

void Workspace::comparePairwise(const std::string& factor, int permutations, std::uint64_t seed,
                                const PermutationProgress& progress) {
    if (!Model) throw ElmkException("No shape model: the least-squares means are of its fit");
    // Cleared first, so a comparison that throws leaves no table of an earlier factor to be saved.
    Model->pairwise.reset();
    // The formula is parsed again from the stored text, and the variables are the stored ones too,
    // so the comparison rests on the same input as the fit.
    Model->pairwise = TestPairwise(Model->analysis.model, ParseModelFormula(Model->formula),
                                   Model->variables, factor, permutations, seed, progress);
    ReportPairwise(*Model->pairwise, Report);
}

bool Workspace::savePairwise(const std::string& path) {
    if (!Model || !Model->pairwise) return false;
    WritePairwiseTable(path, *Model->pairwise);
    Report("Saving the pairwise comparisons of the least-squares means to file: " + path);
    return true;
}
