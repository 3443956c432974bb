/*
 * Carries one batch analysis from the command line to a directory of result files and an exit
 * status. Arguments are parsed into options, process-wide hooks are installed, and a run object
 * then drives a workspace: open the inputs, check the requests, plan the tests, compute, save. The
 * workspace sends its lines to a report kept in memory, which is written last, even after an
 * error. Later steps read what earlier ones left in the workspace, so their order matters:
 * consensus before fit, and fit before the shapes and principal components. Exceptions end the run
 * in one place, which turns them into a message and status 1; a bad command line gives 2.
 */
#include "cli/BatchRun.h"

#include "plot/layout/SmoothSequence.h"

#include "cli/BatchFigures.h"
#include "cli/OptionEffects.h"
#include "cli/PcaOutputs.h"
#include "cli/ReportText.h"
#include "cli/TerminalProgress.h"
#include "cli/TestPlans.h"
#include "cli/TreeShapes.h"
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "io/CoordLines.h"
#include "session/Workspace.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Installs the batch front end's hooks for the length of one run.
class BatchHooks {
public:
    // The warning hook keeps a reference to err, so the stream must outlive this object. The
    // progress bar is installed only when stderr is a terminal, which keeps it out of redirected
    // logs.
    BatchHooks(bool quiet, std::ostream& err) {
        if (!quiet && ::isatty(STDERR_FILENO)) SetProgressSink(&bar_);
        SetWarningHook([quiet, &err](const std::string& m) {
            if (!quiet) err << "arbolin: warning: " << m << '\n';
        });
    }
    ~BatchHooks() {
        // The sink points at bar_, a member of this object, so it has to be cleared before the
        // member is destroyed.
        SetProgressSink(nullptr);
        SetWarningHook(nullptr);
    }

private:
    TerminalProgress bar_;
};

// Sends each warning to `report` as well as to the hook it replaces, for its lifetime.
class WarningsToReport {
public:
    // Works in two steps: clearing the hook hands back the one in force, which is kept in
    // previous_, and only then is the forwarding hook installed. Since that hook calls previous_
    // through this, the object must stay where it is, and nested instances must end in reverse
    // order.
    explicit WarningsToReport(std::function<void(const std::string&)> report)
        : previous_(SetWarningHook(nullptr)) {
        SetWarningHook([report = std::move(report), this](const std::string& m) {
            report(m);
            // An empty previous_ means no hook was installed before; calling an empty
            // std::function would throw.
            if (previous_) previous_(m);
        });
    }
    ~WarningsToReport() { SetWarningHook(previous_); }
    // A copy would put the previous hook back a second time, and the installed lambda would still
    // point at the original object.
    WarningsToReport(const WarningsToReport&) = delete;
    WarningsToReport& operator=(const WarningsToReport&) = delete;

private:
    WarningHook previous_;
};

// "Need at least two specimens" and the like: the workspace has written them to the report.
class UnmetPrecondition : public ElmkException {
public:
    using ElmkException::ElmkException;
};

// The desktop program asks "Change decimal separation character?"; the batch front end names the
// option that does it.
std::string DecimalOptionMessage(std::string message) {
    const std::string question = "Change decimal separation character?";
    // Searches from the end, so only the last occurrence of the question is replaced. If
    // OtherDecimalChar() gives a comma, "Bad number. Change decimal separation character?" becomes
    // "Bad number. Run with --decimal , to read it." A message without the question is returned
    // unchanged.
    const size_t at = message.rfind(question);
    if (at == std::string::npos) return message;
    return message.replace(at, question.size(),
                           std::string("Run with --decimal ") + OtherDecimalChar() +
                               " to read it.");
}

// The casts take the option numbers as enumerator values, so the numbering noted in BatchOptions
// and that of the enums must change together.
void ApplyOptions(const BatchOptions& o, AnalysisOptions& opt) {
    opt.setDecimalChar(o.decimal);
    opt.setUniformMethod(static_cast<UniformMethodKind>(o.uniform));
    // Set only when asked for; otherwise the workspace keeps its own default, unlike the flags
    // below, which are overwritten either way.
    if (o.pcaAlign) opt.setPCAAlign(true);
    opt.Flip180 = o.flip180;
    opt.WeightedAverage = !o.unweighted;
    opt.DetailedListing = o.detailed;
    opt.ScaleMethod = static_cast<ScaleMethodKind>(o.scale);
    opt.ProjectionMethod = static_cast<ProjectionMethodKind>(o.projection);
}

// Applied before any input is opened. As with the analysis options, the number in slide is cast
// straight to its enum and has to match its numbering.
void ApplyDataOptions(const BatchOptions& o, DataOptions& d) {
    d.Curves = o.ignoreCurves ? CurvesUse::Ignore : CurvesUse::Semilandmarks;
    d.KeepLandmarks = o.keepLandmarks;
    d.Missing = o.missing;
    d.Slide = static_cast<SlideKind>(o.slide);
    d.SlideRounds = o.slideRounds;
}

class BatchRun {
public:
    // Keeps references to the options and both streams, so they must outlive the run. The
    // workspace gets a callback that appends its lines to report_.
    BatchRun(const BatchOptions& o, std::ostream& out, std::ostream& err)
        : o_(o), out_(out), err_(err), ws_([this](const std::string& l) { report_.add(l); }) {
        // The workspace's error box only stores its message here. Nothing is thrown from inside
        // the callback; the run stops at the next checkPrecondition().
        ws_.LmkErrorBox = [this](const std::string& m) { precondition_ = m; };
    }

    int run() {
        // Warnings go to the report too, after the lines of the step that gave them.
        WarningsToReport warnings([this](const std::string& m) { ws_.Report("Warning: " + m); });
        return analysis();
    }

private:
    // Returns 0 when all went well and 1 after an error or a refused figure. The handlers go from
    // specific to general, because the last one would also take the exceptions that need a
    // different message or are already in the report.
    int analysis() {
        int status = 0;
        try {
            // Comes first so that report.txt has a place to go even when reading the inputs fails.
            // A directory that already exists is no error.
            fs::create_directories(o_.outDir);
            figures_ = std::make_unique<BatchFigures>(o_.figures);
            // Both sets of options must be in place before openInputs(), since the decimal
            // character and the handling of missing landmarks bear on how the files are read.
            ApplyOptions(o_, ws_.Options);
            ApplyDataOptions(o_, ws_.DataOpts);
            openInputs();
            checkRequests();
            reportIdleOptions();
            planTests();
            analyse();
            // A refused figure does not stop the analysis: the remaining files are written and
            // only the exit status tells of it.
            if (refused_) status = 1;
        } catch (const DecimalCharQuestion& e) {
            const std::string message = DecimalOptionMessage(e.what());
            ws_.reportError(message);
            err_ << "arbolin: " << message << '\n';
            status = 1;
        } catch (const UnmetPrecondition& e) {
            err_ << "arbolin: " << e.what() << '\n'; // the workspace reported it already
            status = 1;
        } catch (const std::exception& e) {
            // The saved report ends with the error that stopped the run.
            ws_.reportError(e.what());
            err_ << "arbolin: " << e.what() << '\n';
            status = 1;
        }
        try {
            // Has its own try block because it runs after failures too; an error in saving must
            // neither escape nor hide the status already set.
            report_.save(outPath("report.txt"));
        } catch (const std::exception& e) {
            err_ << "arbolin: " << e.what() << '\n';
            status = 1;
        }
        // The decimal character is set through a free function and outlives this object, so it is
        // put back for whatever runs next in the same process. It comes after the report has been
        // saved.
        SetDecimalChar('.');
        return status;
    }

    std::string outPath(const std::string& name) const {
        return (fs::path(o_.outDir) / name).string();
    }

    void note(const std::string& s) {
        // Quiet silences only these progress lines; error messages go straight to err_ and still
        // appear.
        if (!o_.quiet) out_ << s << '\n';
    }

    // Ends the run when the last step hit an unmet precondition.
    void checkPrecondition() {
        if (!precondition_.empty()) throw UnmetPrecondition(precondition_);
    }

    // Opens the landmark data first, as the other inputs refer to its specimens and landmarks. An
    // empty path skips its input.
    void openInputs() {
        note("Reading data " + o_.data);
        ws_.openData(o_.data);
        // Tested before the null check below, so that the workspace's own explanation wins over
        // the general message.
        checkPrecondition();
        if (!ws_.DataList) throw ElmkException("No landmark data could be read from " + o_.data);
        if (!o_.sliders.empty()) {
            note("Reading sliders " + o_.sliders);
            ws_.openSliders(o_.sliders);
        }
        if (!o_.groups.empty()) {
            note("Reading groups " + o_.groups);
            GroupRequest request;
            request.keyColumn = o_.keyColumn;
            request.groupColumn = o_.groupColumn;
            request.dropUngrouped = o_.dropUngrouped;
            request.sharedKeys = o_.sharedKeys;
            request.dropAmbiguous = o_.dropAmbiguous;
            ws_.openGroups(o_.groups, request);
            checkPrecondition();
        }
        if (!o_.reference.empty()) {
            note("Reading reference " + o_.reference);
            ws_.openReference(o_.reference);
            if (!ws_.RefSpecimen)
                throw ElmkException("No reference could be read from " + o_.reference);
        }
        if (!o_.links.empty()) {
            note("Reading links " + o_.links);
            ws_.openLinks(o_.links);
        }
        if (!o_.ultrametric.empty()) {
            note("Reading ultrametric tree " + o_.ultrametric);
            // The braces fill the tree request by position: which tree, then whether to prune the
            // tree, then whether to prune the data. The two flags are both bool, so swapping them
            // would compile.
            ws_.openUltrametricTree(o_.ultrametric, {o_.tree, o_.pruneTree, o_.pruneData});
            checkPrecondition();
            if (!ws_.TreeMx) throw ElmkException("No tree could be read from " + o_.ultrametric);
        }
        if (!o_.additive.empty()) {
            note("Reading additive tree " + o_.additive);
            ws_.openAdditiveTree(o_.additive, {o_.tree, o_.pruneTree, o_.pruneData});
            checkPrecondition();
            if (!ws_.hasAdditiveTree())
                throw ElmkException("No tree could be read from " + o_.additive);
        }
        if (!o_.htuImages.empty()) {
            note("Reading HTU configurations " + o_.htuImages);
            ws_.openHtuImages(o_.htuImages);
        }
    }

    // The points, path, starting form and collapsed nodes are named on the tree as read, so that
    // one the tree does not have ends the run before the first file is written.
    void checkRequests() {
        // Uses the same three requests as PlanTreeShapes() in analyse(), so what is checked here
        // is what is computed there. A request added to one call belongs in the other.
        CheckTreeShapes(ws_, {o_.shapeAt, o_.sequence, o_.start});
        figures_->checkCollapsed(ws_);
    }

    // One report line for each option that changes nothing in this run.
    void reportIdleOptions() {
        for (const std::string& line : IdleOptionLines(o_))
            reportLine(line);
    }

    void save(const std::string& name, bool (Workspace::*command)(const std::string&)) {
        const std::string path = outPath(name);
        // A command that returns false, for instance because the run has no groups, leaves no
        // "Wrote" line and does not change the exit status.
        if ((ws_.*command)(path)) note("Wrote " + path);
    }

    // A matrix result in each format asked for.
    void saveMatrix(const std::string& base, bool (Workspace::*command)(const std::string&)) {
        for (const std::string& format : o_.formats)
            save(base + "." + format, command);
    }

    // The files whose size grows with the square of the tree, written only when asked for.
    void saveMatrices() {
        // One table feeds both the writing and the list of skipped files, so a matrix added here
        // appears in both.
        const std::pair<const char*, bool (Workspace::*)(const std::string&)> files[] = {
            {"coeffs", &Workspace::saveCoeffMatrix},
            {"cov-otu", &Workspace::saveCovOTU},
            {"cov-htu-otu", &Workspace::saveCovHTUxOTU},
            {"cov-htu-htu", &Workspace::saveCovHTUxHTU},
            {"contrasts", &Workspace::saveContrasts}};
        if (o_.matrices) {
            for (auto [name, command] : files)
                saveMatrix(name, command);
            return;
        }
        std::string names;
        for (auto [name, command] : files)
            names += std::string(names.empty() ? "" : ", ") + name + ".vnx";
        const std::string skipped = "Not written: " + names + " (n x n matrices).";
        const std::string how = "Run again with --matrices to write them.";
        ws_.Report(skipped);
        ws_.Report(how);
        note(skipped + " " + how);
    }

    // Writes results as soon as they are computed, so files saved before a later failure stay in
    // the directory. Without a tree the run ends after the principal components and tests; with
    // one, an error in the fit skips everything below it.
    void analyse() {
        if (!ws_.Commands.enabled(Command::ConsensusMenu) || !ws_.DataList)
            throw ElmkException("Consensus is not possible: the data are not ready");
        note("Consensus");
        ws_.consensus();
        if (!ws_.WeightMatrix)
            throw ElmkException("Consensus failed: no partial warp scores were computed");
        save("consensus.lmk", &Workspace::saveConsensus);
        save("aligned.lmk", &Workspace::saveAligned);
        saveMatrix("weights", &Workspace::saveOtuWeightMatrix);
        saveMatrix("uniform", &Workspace::saveUniformMatrix); // only with uniform scores
        save("groups.csv", &Workspace::saveGroups);           // only with groups
        save("group-means.lmk", &Workspace::saveGroupMeans);
        save("sizes.csv", &Workspace::saveSizes);
        if (figures_->wanted()) figures_->writeConsensus(ws_, o_.outDir, wroteFigure());
        if (o_.ultrametric.empty() && o_.additive.empty()) {
            principalComponents();
            return tests();
        }
        fit();
        // checked against the tree before the first file was written; computed now
        TreeShapePlan plan = PlanTreeShapes(ws_, {o_.shapeAt, o_.sequence, o_.start});
        // the animation and sequence.lmk hold the same frames
        if (plan.sequence && o_.figures.frames > 0)
            plan.sequence =
                SmoothSequence(*plan.sequence, UniformSteps(*plan.sequence, o_.figures.frames));
        saveMatrix("weights-all", &Workspace::saveWeightMatrix);
        saveMatrix("htu-weights", &Workspace::saveHtuWeightMatrix);
        save("htus.lmk", &Workspace::saveHtuEstimates);
        save("tree.nwk", &Workspace::saveNewickTree);
        if (!o_.additive.empty()) {
            saveMatrices();
            save("graph.vnx", &Workspace::saveConnectionGraph);
            save("tree.vnx", &Workspace::saveTreeMatrix);
            saveTreeStatistics();
        }
        if (figures_->wanted()) writeTreeFigure();
        writeShapes(plan);
        principalComponents();
        tests();
    }

    // The tests' formula, variables, groups and blocks are checked before the first file is
    // written.
    void planTests() {
        // The call to seed() fixes the seed of the whole run already at this point, before any
        // test is carried out.
        if (!o_.model.empty()) model_ = PlanShapeModel(ws_, o_, seed());
        if (!o_.ratesBy.empty()) rateGroups_ = PlanRateGroups(ws_, o_);
        // The landmark count is taken from the first specimen and is 0 when there are none; both
        // block options are parsed against it.
        const int p = ws_.DataList && ws_.DataList->Count() > 0 ? (*ws_.DataList)[0].nLM() : 0;
        if (!o_.rateBlocks.empty())
            rateBlocks_ = ParseLandmarkBlocks(o_.rateBlocks, p, "--rates-by-block");
        if (!o_.blocks.empty()) blocks_ = ParseLandmarkBlocks(o_.blocks, p, "--blocks");
    }

    // Each test runs only if planTests() filled its plan, an empty plan meaning it was not asked
    // for. The save commands come after the call that computes their table.
    void tests() {
        const int n = o_.permutations;
        if (model_) {
            note(Format("Shape model (%d permutations)", n));
            ws_.analyzeShapeModel(*model_);
            save("model.csv", &Workspace::saveModelTable);
            save("model-coefficients.csv", &Workspace::saveModelCoefficients);
            save("model-residuals.lmk", &Workspace::saveModelResiduals);
            if (figures_->wanted()) figures_->writeModelShapes(ws_, o_.outDir, wroteFigure());
            // Sits inside the model's branch because it compares levels of a factor of that model;
            // without a model nothing is compared.
            if (!o_.pairwise.empty()) {
                note(Format("Pairwise comparisons of %s (%d permutations)", o_.pairwise, n));
                ws_.comparePairwise(o_.pairwise, n, seed());
                save("pairwise.csv", &Workspace::savePairwise);
            }
        }
        if (!rateGroups_.empty()) {
            note(Format("Rates among groups (%d permutations)", n));
            ws_.testGroupRates(o_.ratesBy, rateGroups_, n, seed());
            save("rates.csv", &Workspace::saveGroupRates);
            save("rates-test.csv", &Workspace::saveGroupRatesTest);
        }
        if (!rateBlocks_.empty()) {
            note(Format("Rates of landmark blocks (%d permutations)", n));
            ws_.testBlockRates(rateBlocks_, n, seed());
            save("block-rates.csv", &Workspace::saveBlockRates);
        }
        if (!blocks_.empty()) {
            note(Format("Integration (%d permutations)", n));
            ws_.testIntegration(blocks_, n, seed());
            save("integration.csv", &Workspace::saveIntegration);
        }
    }

    // The seed of the run's permutations: given, or drawn once.
    std::uint64_t seed() {
        // Cached because several tests ask for it: a fresh draw each time would give them
        // different seeds. They all get the same value, so adding or dropping one test does not
        // change the seed of another. The presence of o_.seed is what counts, not its value, so a
        // given seed of 0 is used as it is.
        if (!seed_) seed_ = o_.seed ? *o_.seed : std::random_device{}();
        return *seed_;
    }

    // The PCA of the shapes, after the fit when there is a tree so that the HTUs are scored.
    void principalComponents() {
        if (o_.pca.empty()) return;
        note("Principal components");
        // Only "phylo" selects the phylogenetic method; other non-empty text falls to ordinary
        // least squares, so spelling has to be checked before this point.
        const PcaRequests requests{o_.pca == "phylo" ? PcaMethod::Phylo : PcaMethod::Ols, o_.pcX,
                                   o_.pcY, o_.pcShapeAt, figures_->wanted()};
        const PcaPlan plan = PlanPca(ws_, requests);
        ReportPca(plan, ws_.Report);
        WritePcaFiles(ws_, plan, o_.outDir, [this](const std::string& s) { note(s); });
        if (figures_->wanted()) figures_->writeMorphospace(ws_, plan, o_.outDir, wroteFigure());
    }

    // The statistics of the shapes on the additive tree, and the test of signal when asked for.
    void saveTreeStatistics() {
        save("htu-variance.csv", &Workspace::saveHtuVariance);
        save("branches.csv", &Workspace::saveBranches);
        if (o_.matrices) save("rate-matrix.csv", &Workspace::saveRateMatrix);
        if (o_.signal == 0) return;
        // A missing Statistics object ends the run here, before the tree figure, shapes, principal
        // components and tests. Without a request for the signal test the method has already
        // returned.
        if (!ws_.Statistics)
            throw ElmkException("The phylogenetic signal cannot be tested on this tree");
        note(Format("Phylogenetic signal (%d permutations)", o_.signal));
        ws_.testSignal(o_.signal, seed());
        save("signal.csv", &Workspace::saveSignal);
    }

    void fit() {
        try {
            // Checked inside the try block, so a fit that cannot even start also leaves a tree
            // figure behind.
            if (!ws_.Commands.enabled(Command::FitMenu))
                throw ElmkException("Fit is not possible: the tree or the consensus is not ready");
            note("Fit");
            ws_.fit();
        } catch (...) {
            // The tree is drawn as read, so a tree that cannot be fitted (all its lengths 0, say)
            // is drawn all the same; the fit's error ends the run.
            if (figures_->wanted()) writeTreeFigureAfterAFailure();
            // Rethrows the original exception with its type intact, which lets analysis() choose
            // the right handler.
            throw;
        }
    }

    // Called while the fit's exception is being handled. An exception leaving this method would
    // replace that one, so it is reported here and goes no further.
    void writeTreeFigureAfterAFailure() {
        try {
            writeTreeFigure();
        } catch (const std::exception& e) {
            ws_.reportError(e.what());
            err_ << "arbolin: " << e.what() << '\n';
        }
    }

    // A file written outside the workspace's save commands: the report lists it as they do.
    void wrote(const std::string& what, const std::string& path) {
        ws_.Report("Saving " + what + " to file: " + path);
        note("Wrote " + path);
    }
    std::function<void(const std::string&)> wroteFigure() {
        return [this](const std::string& p) {
            // The extension alone decides the word in the report: "tree.gif" is listed as an
            // animation, "tree.svg" as a figure. The comparison is case-sensitive.
            const bool animation = fs::path(p).extension() == ".gif";
            wrote(animation ? "animation" : "figure", p);
        };
    }

    // A line for the report that the terminal shows too.
    void reportLine(const std::string& line) {
        ws_.Report(line);
        note(line);
    }

    void writeTreeFigure() {
        // The callbacks receive, in order, the path of a written file, a line for report and
        // terminal, and the reason a figure was refused.
        figures_->writeTree(
            ws_, o_.outDir, wroteFigure(), [this](const std::string& line) { reportLine(line); },
            [this](const std::string& why) {
                // one figure is missing; the run goes on and fails at its end
                ws_.reportError(why);
                err_ << "arbolin: " << why << '\n';
                refused_ = true;
            });
    }

    void writeShapes(const TreeShapePlan& plan) {
        WriteTreeShapes(
            ws_, plan, o_.outDir, [this](const std::string& s) { note(s); },
            [this](const std::string& p) { wrote("shape", p); });
        const bool ellipses =
            figures_->wanted() &&
            figures_->writeShapes(ws_, plan, o_.outDir, wroteFigure(),
                                  [this](const std::string& line) { reportLine(line); });
        // Nothing needs saying when ellipses were not asked for, were drawn, or there is no
        // additive tree. What remains is a request without effect, and the lines below tell the
        // two reasons apart.
        if (!o_.figures.ellipses || ellipses || o_.additive.empty()) return;
        if (!ws_.Statistics)
            reportLine("--ellipses has no effect: the additive tree has no statistics of the "
                       "aligned shapes.");
        else
            reportLine("--ellipses has no effect: the ellipses are drawn on the shape figures at "
                       "an HTU (--shape-at htu:K with --figures).");
    }

    const BatchOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    // Must stay declared before ws_: members are built in this order and destroyed in reverse, so
    // the report exists for as long as the workspace can write to it.
    ReportText report_;
    Workspace ws_;
    // Null until analysis() creates it inside its try block, where an exception from the
    // constructor is reported like other errors.
    std::unique_ptr<BatchFigures> figures_;
    std::string precondition_;
    bool refused_ = false; // a figure was not written
    std::optional<ShapeModelRequest> model_;
    std::vector<std::string> rateGroups_;
    LandmarkBlocks rateBlocks_, blocks_;
    std::optional<std::uint64_t> seed_;
};

} // namespace

// The order of construction matters. The hooks come first, so the run's own warning hook finds
// them, passes warnings on and restores them at its end; the run is a temporary and is gone before
// gui and hooks are destroyed.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    BatchHooks hooks(options.quiet, err);
    FigureApplication gui(!options.figures.formats.empty());
    return BatchRun(options, out, err).run();
}

// Returns 2 for a command line that cannot be parsed, 0 after printing the help, and otherwise the
// 0 or 1 of the run. Help is answered before any hook is installed or file touched.
int BatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BatchOptions o;
    try {
        o = ParseBatchOptions(args);
    } catch (const std::invalid_argument& e) {
        err << "arbolin run: " << e.what() << "\nRun 'arbolin run --help' for the options.\n";
        return 2;
    }
    if (o.help) {
        out << kBatchUsage;
        return 0;
    }
    return RunBatch(o, out, err);
}

int BatchMain(int argc, char** argv) {
    // Drops argv[0], so {"run", "--matrices"} gives the single argument "--matrices". argc must be
    // at least 1, or the range would start past its end.
    return BatchCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
