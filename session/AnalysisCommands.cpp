/*
 * Runs the commands of the analysis on the workspace: consensus turns the specimens into aligned
 * shapes and a weight matrix, fit carries those weights onto a tree, and testSignal tests the
 * statistics of that fit. Results live in members of the workspace, where a null pointer means not
 * computed. Each stage first frees what depended on its earlier run, so old and new results do not
 * mix. Facts summarizes what is present, and Commands receives it after a consensus or a fit.
 */
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "session/Workspace.h"
#include "shape/PartialWarps.h"
#include "shape/Procrustes.h"
#include "shape/Superimposition.h"
#include "tree/AdditiveFit.h"
#include "tree/HTUShapes.h"
#include "tree/UltrametricFit.h"

Workspace::Workspace(AddProc report) : Report(std::move(report)) {}
Workspace::~Workspace() = default;

// Takes a snapshot of which data and results exist at this moment; it does not follow later
// changes, so it has to be taken again after each command.
WorkspaceFacts Workspace::Facts() const {
    WorkspaceFacts f;
    f.dataList = DataList != nullptr;
    f.refSpecimen = RefSpecimen != nullptr;
    f.alignedList = AlignedList != nullptr;
    f.weightMatrix = WeightMatrix != nullptr;
    f.uniformScores = hasUniformScores();
    f.htuWeightMatrix = HTUWeightMatrix != nullptr;
    f.treeMx = TreeMx != nullptr;
    f.treeRoot = hasAdditiveTree();
    f.htuImages = HTUImages != nullptr;
    f.htuList = HTUList != nullptr;
    // AdditiveFit is null until a graph has been fitted, so it is tested before its members are
    // read.
    f.coeffMatrix = AdditiveFit && AdditiveFit->Coefficients;
    f.covOTU = f.covHTUxOTU = f.covHTUxHTU = AdditiveTree.hasCovariances();
    f.connectionGraph = AdditiveFit && AdditiveFit->edges.EdgeCount > 0;
    f.contrasts = AdditiveFit && AdditiveFit->Contrasts;
    f.treeStatistics = Statistics != nullptr;
    return f;
}

namespace {
// Tells the observers of a command's changes however the command ends.
struct Announce {
    WorkspaceObservers& observers;
    unsigned changes = 0;
    ~Announce() { observers.announce(changes); }
};

AnalysisSettings ShapeSettings(const AnalysisOptions& o) {
    AnalysisSettings s;
    s.PCAAlign = o.PCAAlign();
    s.Flip180 = o.Flip180;
    s.ScaleMethod = static_cast<int>(o.ScaleMethod);
    s.ProjectionMethod = static_cast<int>(o.ProjectionMethod);
    s.UniformMethod = static_cast<int>(o.UniformMethod());
    return s;
}
} // namespace

// Clears what was derived from the aligned specimens, and with it the fit, which rests on the
// weight matrix. The data, the reference and the tree stay, as they are input for the next run.
void Workspace::freeConsensusResults() {
    AlignedList.reset();
    RefRotation.reset();
    ConsensusExtent = {};
    WeightMatrix.reset();
    nWeightCols = 0;
    WeightUniformMethod = UniformMethodKind::None;
    LInverse.reset();
    PrincipalWarps.reset();
    BendingEnergies.reset();
    UniformBasis.reset();
    freeGroupResults();
    freeFitResults();
}

// What Fit computed from the weight matrix; the tree itself and its covariances stay.
void Workspace::freeFitResults() {
    HTUWeightMatrix.reset();
    HTUList.reset();
    Clusters.reset();
    AdditiveFit.reset();
    Statistics.reset();
    Signal.reset();
    Model.reset();
    GroupRates.reset();
    BlockRates.reset();
    Integration.reset();
}

void Workspace::consensus() {
    RefRotation.reset();
    if (!DataList) return;
    Report("@H......... Consensus .........");
    if (Options.Flip180) Report("Rotated reference will be flipped (rotated) 180 degrees.");
    if (Options.PCAAlign()) Report("Reference will be aligned to its PCA axes.");
    // The settings are copied once, so the superimposition, the report and the partial warps of
    // this run use the same values.
    const AnalysisSettings settings = ShapeSettings(Options);
    // Both flags are set because freeing the consensus also discards the fit. The observers are
    // told when the function ends, which on the normal path is after Commands.apply.
    const Announce announce{Observers, ConsensusChanged | FitChanged};
    freeConsensusResults();
    // The superimposition normalizes the specimens and the reference in place: it gets copies,
    // so that the data and the reference stay as read for the next Consensus.
    std::unique_ptr<TdataList> data;
    DataList->CopyTo(data);
    // Slides the points on the copy, before either kind of superimposition sees them.
    slideSemilandmarks(*data);
    if (AlignToRef && RefSpecimen) {
        // An earlier run may have changed RefSpecimen in place, or replaced it with a computed
        // consensus. Copying the reference as read makes each run start from the same shape.
        if (referenceAsRead_) {
            RefSpecimen.reset();
            referenceAsRead_->CopyTo(RefSpecimen);
        }
        Report("Data will be aligned to reference image.");
        lsfit2(Report, *RefSpecimen, *data, AlignedList, ConsensusExtent, settings, RefRotation);
    } else {
        RefSpecimen.reset(); // the consensus of an earlier run
        GPAConsensus(Report, RefSpecimen, *data, AlignedList, ConsensusExtent, settings,
                     RefRotation);
    }
    // Without an alignment there is nothing to build weights from. The old results are already
    // gone, and ConsensusDone is not applied.
    if (!AlignedList || !RefSpecimen) return;
    Report(ScalingMethodText(settings.ScaleMethod));
    Report(ProjectionMethodText(settings.ProjectionMethod));
    // Needed only as an output of PartialWarps; its inverse is kept in LInverse for the later fit.
    std::unique_ptr<Tmatrix> lMatrix;
    PartialWarps(*AlignedList, *RefSpecimen, lMatrix, LInverse, WeightMatrix, PrincipalWarps,
                 BendingEnergies, UniformBasis, Report, settings.UniformMethod);
    if (!WeightMatrix) return;
    if (Groups) makeGroupMeans();
    nWeightCols = WeightMatrix->nCols();
    // Records the method these weights were made with, since the option may be changed before they
    // are used.
    WeightUniformMethod = Options.UniformMethod();
    // Comes last because Facts reads the members set above.
    Commands.apply(SessionEvent::ConsensusDone, Facts());
}

// Requires a weight matrix, whose rows are the specimens. TreeMx takes precedence over the
// additive tree, as in fit, so the additive tree and the translated labels are checked only
// without it. A tree of 12 OTUs against 11 rows throws.
void Workspace::checkTreeMatchesData() const {
    const int n = WeightMatrix->nRows();
    if (TreeMx && TreeMx->nOTUs() != n)
        throw ElmkException(Format("Number of OTUs in tree (%d) not the same as in the data (%d)",
                                   TreeMx->nOTUs(), n));
    if (TreeMx) return;
    if (AdditiveTree.nTreeOTUs != n)
        throw ElmkException(Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                                   AdditiveTree.nTreeOTUs, n));
    if (TranslateLabels && int(TranslateLabels->size()) != n)
        throw ElmkException(
            Format("Number of OTUs from translate (%d) not the same as in the tree (%d)",
                   int(TranslateLabels->size()), n));
}

void Workspace::fit() {
    // Happens before any check, so the coefficients are gone even if there is nothing to fit or
    // the check below throws.
    if (AdditiveFit) AdditiveFit->Coefficients.reset();
    if (WeightMatrix && RefSpecimen && (TreeMx || hasAdditiveTree())) {
        // Must precede freeFitResults: on a mismatch the exception leaves the other results of the
        // previous fit in place.
        checkTreeMatchesData();
        const Announce announce{Observers, FitChanged};
        freeFitResults();
        // Holds plain pointers into the workspace without owning them. freeFitResults does not
        // touch these members, so they stay valid during the fit.
        TShapeInputs shapes{RefSpecimen.get(), PrincipalWarps.get(),  UniformBasis.get(),
                            LInverse.get(),    BendingEnergies.get(), RefOriginal.get(),
                            RefRotation.get()};
        // Shape input is given only when both the principal warps and the inverse matrix exist;
        // otherwise the fit receives null and works from the weights alone.
        const TShapeInputs* shapeInputs = PrincipalWarps && LInverse ? &shapes : nullptr;
        if (TreeMx) {
            Report("@H......... Fit to tree .........");
            TUltrametricFit f = FitUltrametricTree(*TreeMx, *WeightMatrix, Options.WeightedAverage,
                                                   shapeInputs, Report);
            HTUWeightMatrix = std::move(f.HTUWeightMatrix);
            Clusters = std::move(f.Clusters);
            HTUList = std::move(f.HTUList);
            nHTUs = f.nHTUs;
        } else {
            Report("@H......... Fit to graph .........");
            auto f = std::make_unique<TAdditiveFit>(FitAdditiveTree(
                AdditiveTree, *WeightMatrix, Options.DetailedListing, shapeInputs, Report));
            // Moved out before f is stored, so the weights and shapes of the HTUs are found in the
            // same workspace members whichever kind of tree was fitted.
            HTUWeightMatrix = std::move(f->HTUWeightMatrix);
            HTUList = std::move(f->HTUList);
            nHTUs = f->nHTUs;
            AdditiveFit = std::move(f);
            computeTreeStatistics();
        }
    }
    // Also reached when there was nothing to fit; Facts then shows which results exist. After a
    // fit the observers have already been told, because announce ended with the block above.
    Commands.apply(SessionEvent::FitDone, Facts());
}

// A tree whose covariance matrix is singular (two tips at distance 0) still has its fit; the
// report says why the statistics are missing.
void Workspace::computeTreeStatistics() {
    // Without shapes for the OTUs, Statistics stays empty, as freeFitResults left it.
    if (!otuShapes()) return;
    try {
        // If this throws, the assignment does not take place and Statistics stays null, which
        // later makes testSignal return false.
        Statistics = ComputeTreeStatistics(AdditiveTree, *otuShapes());
        ReportTreeStatistics(*Statistics, Report);
    } catch (const ElmkException& e) {
        Report("");
        Report(std::string("No statistics of shape on the tree: ") + e.what());
    }
}

// Returns false when there are no statistics to test, which includes a fit to TreeMx, since only
// the graph branch computes them. The result stays in Signal until the next fit or consensus frees
// it.
bool Workspace::testSignal(int permutations, std::uint64_t seed,
                           const PermutationProgress& progress) {
    if (!Statistics) return false;
    Signal = TestKmult(Statistics->tree, Statistics->tips, permutations, seed, progress);
    ReportSignal(*Signal, Report);
    return true;
}
