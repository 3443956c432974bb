#include "core/Hooks.h"
#include "session/Workspace.h"
#include "shape/PartialWarps.h"
#include "shape/Procrustes.h"
#include "shape/Superimposition.h"
#include "tree/AdditiveFit.h"
#include "tree/HTUShapes.h"
#include "tree/UltrametricFit.h"

Workspace::Workspace(AddProc report) : Report(std::move(report)) {}
Workspace::~Workspace() = default;

WorkspaceFacts Workspace::Facts() const {
    WorkspaceFacts f;
    f.dataList = DataList != nullptr;
    f.refSpecimen = RefSpecimen != nullptr;
    f.treeMx = TreeMx != nullptr;
    f.treeRoot = hasAdditiveTree();
    f.htuImages = HTUImages != nullptr;
    f.htuList = HTUList != nullptr;
    f.coeffMatrix = CoeffMatrix != nullptr;
    f.covOTU = f.covHTUxOTU = f.covHTUxHTU = AdditiveTree.hasCovariances();
    f.connectionGraph = AdditiveFit && AdditiveFit->edges.EdgeCount > 0;
    f.contrasts = AdditiveFit && AdditiveFit->ContrastCoeffs != nullptr;
    return f;
}

namespace {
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

void Workspace::consensus() {
    RefRotation.reset();
    if (!DataList) return;
    Report("@H......... Consensus .........");
    if (Options.Flip180) Report("Rotated reference will be flipped (rotated) 180 degrees.");
    if (Options.PCAAlign()) Report("Reference will be aligned to its PCA axes.");
    const AnalysisSettings settings = ShapeSettings(Options);
    if (AlignToRef && RefSpecimen) {
        Report("Data will be aligned to reference image.");
        lsfit2(Report, *RefSpecimen, *DataList, AlignedList, ConsensusExtent, settings,
               RefRotation);
    } else {
        GPAConsensus(Report, RefSpecimen, *DataList, AlignedList, ConsensusExtent, settings,
                     RefRotation);
    }
    if (!AlignedList || !RefSpecimen) return;
    Report(ScalingMethodText(settings.ScaleMethod));
    Report(ProjectionMethodText(settings.ProjectionMethod));
    PrincipalWarps.reset();
    BendingEnergies.reset();
    std::unique_ptr<Tmatrix> lMatrix;
    PartialWarps(*AlignedList, *RefSpecimen, lMatrix, LInverse, WeightMatrix, PrincipalWarps,
                 BendingEnergies, UniformBasis, Report, settings.UniformMethod);
    if (!WeightMatrix) return;
    nWeightCols = WeightMatrix->nCols();
    DataList.reset();
    Commands.apply(SessionEvent::ConsensusDone, Facts());
}

void Workspace::fit() {
    CoeffMatrix.reset();
    if (WeightMatrix && RefSpecimen && (TreeMx || hasAdditiveTree())) {
        TShapeInputs shapes{RefSpecimen.get(), PrincipalWarps.get(),  UniformBasis.get(),
                            LInverse.get(),    BendingEnergies.get(), RefOriginal.get(),
                            RefRotation.get()};
        const TShapeInputs* shapeInputs = PrincipalWarps && LInverse ? &shapes : nullptr;
        if (TreeMx) {
            Report("@H......... Fit to tree .........");
            TUltrametricFit f = FitUltrametricTree(*TreeMx, *WeightMatrix, Options.WeightedAverage,
                                                   shapeInputs, Report);
            HTUWeightMatrix = std::move(f.HTUWeightMatrix);
            Clusters = std::move(f.Clusters);
            HTUList = std::move(f.HTUList);
        } else {
            Report("@H......... Fit to graph .........");
            auto f = std::make_unique<TAdditiveFit>(FitAdditiveTree(
                AdditiveTree, *WeightMatrix, Options.DetailedListing, shapeInputs, Report));
            HTUWeightMatrix = std::move(f->HTUWeightMatrix);
            CoeffMatrix = std::move(f->CoeffMatrix);
            HTUList = std::move(f->HTUList);
            AdditiveFit = std::move(f);
        }
    }
    Commands.apply(SessionEvent::FitDone, Facts());
}
