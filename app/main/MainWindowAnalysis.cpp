// The Analysis menu: a shape model, the rates among groups and the integration of landmark
// blocks, each asked in a dialog, run with progress and Cancel in the status bar, and reported.
#include "app/main/MainWindow.h"
#include "app/widgets/StatusProgress.h"
#include "app/widgets/UserDialogs.h"
#include "session/TestInputs.h"
#include "session/Workspace.h"

#include <optional>

namespace {

std::string Std(const QString& s) {
    return s.toStdString();
}

// The variables of a dialog's answer: its covariates table, read whole, and the workspace's.
struct AnsweredVariables {
    std::optional<TDelimitedTable> covariates;
    ModelVariableSources sources;

    AnsweredVariables(const AnsweredVariables&) = delete;
    AnsweredVariables(const Workspace& ws, const AnalysisQuestion& q) {
        if (!q.covariates.isEmpty()) covariates = ReadCovariates(Std(q.covariates));
        sources =
            WorkspaceVariableSources(ws, covariates ? &*covariates : nullptr, Std(q.covariateKey));
    }
};

} // namespace

AnalysisQuestion MainWindow::analysisQuestion(AnalysisKind kind) const {
    AnalysisQuestion q;
    q.kind = kind;
    q.folder = lastFolder();
    if (ws_->Groups && ws_->Groups->table)
        for (const std::string& name : ws_->Groups->table->header)
            q.columns << QString::fromStdString(name);
    q.columns << "size";
    return q;
}

// Variables and design are checked before anything runs: an error changes nothing.
void MainWindow::analyzeShapeModel() {
    AnalysisQuestion q = analysisQuestion(AnalysisKind::ShapeModel);
    if (!dialogs_->askAnalysis(this, q)) return;
    ShapeModelRequest r;
    r.formula = Std(q.terms);
    const ModelFormula formula = ParseModelFormula(r.formula);
    const AnsweredVariables v(*ws_, q);
    r.variables = ModelVariables(formula, v.sources);
    BuildDesignMatrix(formula, r.variables);
    r.options.type = static_cast<SumsOfSquares>(q.sumsOfSquares - 1);
    r.options.permutations = q.permutations;
    r.options.seed = q.seed;
    StatusProgress progress(this, "Permutations", q.permutations);
    ws_->analyzeShapeModel(r, [&progress](int done) { return progress.step(done); });
    viewReport();
}

void MainWindow::testGroupRates() {
    AnalysisQuestion q = analysisQuestion(AnalysisKind::GroupRates);
    if (!dialogs_->askAnalysis(this, q)) return;
    const std::string column = Std(q.terms);
    const AnsweredVariables v(*ws_, q);
    const std::vector<std::string> groups = RateGroups(column, v.sources);
    StatusProgress progress(this, "Permutations", q.permutations);
    ws_->testGroupRates(column, groups, q.permutations, q.seed,
                        [&progress](int done) { return progress.step(done); });
    viewReport();
}

void MainWindow::testIntegration() {
    AnalysisQuestion q = analysisQuestion(AnalysisKind::Integration);
    if (!dialogs_->askAnalysis(this, q)) return;
    const int p = ws_->DataList && ws_->DataList->Count() > 0 ? (*ws_->DataList)[0].nLM() : 0;
    const LandmarkBlocks blocks = ParseLandmarkBlocks(Std(q.terms), p, "Blocks");
    StatusProgress progress(this, "Permutations", q.permutations);
    ws_->testIntegration(blocks, q.permutations, q.seed,
                         [&progress](int done) { return progress.step(done); });
    viewReport();
}
