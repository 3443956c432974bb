/*
 * Decides which main window commands are enabled or shown, kept as two bit sets indexed by
 * Command. AtStart gives the first state, apply changes the commands an event concerns and leaves
 * the others as they were, and limitToWorkspace then takes away what the workspace cannot serve.
 * Because limitToWorkspace only removes, a command is usable when an event has enabled it and its
 * objects are held.
 */
#include "session/CommandEnabling.h"

#include <array>

using C = Command;

std::string_view CommandName(Command c) {
    // The names stand in the order of the enum, so a command added to one must be added at the
    // same place in the other. A name left out would shift the later ones and leave the last one
    // empty, without a compile error.
    static constexpr std::array<std::string_view, size_t(Command::Count)> names = {
        "Consensus (button)",
        "Consensus",
        "Fit (button)",
        "Fit to tree",
        "Consensus (display button)",
        "Plot consensus...",
        "Tree (display button)",
        "Plot tree",
        "Morphospace (display button)",
        "Morphospace",
        "Open ref. image file...",
        "Clear ref. image",
        "Open HTU images file...",
        "Clear HTU file",
        "Weighted average",
        "Cos(rho)",
        "1",
        "Orthogonal",
        "Stereographic",
        "Weight matrix ...",
        "Just uniform component ...",
        "Just HTUs ...",
        "Just OTUs ...",
        "Cluster means...",
        "Estimates of HTUs...",
        "OTU to HTU coeff. matrix...",
        "OTU cov. matrix...",
        "HTUxOTU cov. mx....",
        "HTUxHTU cov. mx....",
        "Varnex tree ...",
        "Connection graph ...",
        "Contrasts ...",
        "Phylogenetic signal...",
        "Shape model...",
        "Rates among groups...",
        "Integration...",
    };
    return names[size_t(c)];
}

void CommandState::setAll(std::initializer_list<Command> cs, bool on) {
    for (Command c : cs)
        set(c, on);
}

CommandState CommandState::AtStart() {
    CommandState s;
    // Every command starts enabled and shown, and the lists below take away the exceptions. A new
    // command is therefore enabled at the start unless it is listed here.
    s.enabled_.set();
    s.shown_.set();
    // The buttons start disabled in the window's layout; their menu items start enabled.
    s.setAll({C::ConsensusButton, C::FitButton, C::PlotConsensusButton, C::PlotTreeButton,
              C::PlotMorphospaceButton},
             false);
    s.setAll({C::SaveConnectionGraph, C::SaveContrasts, C::SaveClusterMeans, C::SaveCovOTU,
              C::SaveCovHTUxOTU, C::SaveCovHTUxHTU, C::SaveVarnexTree, C::OpenReference,
              C::SaveWeightMatrix, C::SaveUniform, C::SaveJustHTUs, C::SaveJustOTUs,
              C::OpenHtuImages, C::SaveCoeffMatrix, C::SaveHtuEstimates, C::PhylogeneticSignal,
              C::ShapeModel, C::GroupRates, C::Integration},
             false);
    // The two Clear commands are controlled by being shown or hidden; their enabled bit stays set.
    s.show(C::ClearReference, false);
    s.show(C::ClearHtuFile, false);
    return s;
}

void CommandState::apply(SessionEvent e, const WorkspaceFacts& ws) {
    // Either kind of tree will do for Fit: a tree matrix or a tree with a root.
    const bool tree = ws.treeMx || ws.treeRoot;
    switch (e) {
    case SessionEvent::OpenDataChosen:
        // Everything Fit made from the earlier data is freed, the additive tree's fit included.
        setAll({C::WeightedAverage, C::SaveWeightMatrix, C::SaveUniform, C::SaveJustHTUs,
                C::SaveClusterMeans, C::SaveHtuEstimates, C::SaveCoeffMatrix,
                C::SaveConnectionGraph, C::SaveContrasts},
               false);
        // Scale and projection can be chosen until a consensus is made with them. ConsensusDone
        // locks them, and new data or a cleared reference opens them again.
        setAll({C::ScaleCosRho, C::ScaleUnit, C::ProjectionOrthogonal, C::ProjectionStereographic},
               true);
        break;
    case SessionEvent::DataRead:
        setAll({C::ConsensusButton, C::ConsensusMenu, C::WeightedAverage, C::OpenReference}, true);
        // Plots of the earlier data must not be offered for the new, and Fit has to wait for a
        // consensus of the new data.
        setAll({C::PlotConsensusButton, C::PlotConsensusMenu, C::FitButton, C::FitMenu,
                C::PlotTreeButton, C::PlotTreeMenu, C::PlotMorphospaceButton,
                C::PlotMorphospaceMenu},
               false);
        break;
    case SessionEvent::OpenReferenceChosen:
        show(C::ClearReference, false);
        break;
    case SessionEvent::ReferenceRead:
        show(C::ClearReference, true);
        break;
    case SessionEvent::ReferenceCleared:
        show(C::ClearReference, false);
        setAll({C::ScaleCosRho, C::ScaleUnit, C::ProjectionOrthogonal, C::ProjectionStereographic},
               true);
        setAll({C::PlotConsensusButton, C::PlotConsensusMenu}, false);
        // Without data there is nothing to superimpose, so Consensus keeps the state it had.
        if (ws.dataList) setAll({C::ConsensusButton, C::ConsensusMenu}, true);
        break;
    case SessionEvent::ConsensusDone:
        // Consensus stays enabled: it runs again on the same data, for instance after the
        // uniform method changed, and replaces what Fit had made from the earlier scores.
        setAll({C::ScaleCosRho, C::ScaleUnit, C::ProjectionOrthogonal, C::ProjectionStereographic,
                C::SaveJustHTUs, C::SaveClusterMeans, C::SaveHtuEstimates, C::SaveCoeffMatrix,
                C::SaveConnectionGraph, C::SaveContrasts, C::GroupRates},
               false);
        setAll({C::PlotConsensusButton, C::PlotConsensusMenu, C::SaveWeightMatrix, C::SaveUniform,
                C::SaveJustOTUs, C::PlotMorphospaceButton, C::PlotMorphospaceMenu, C::ShapeModel,
                C::Integration},
               true);
        // Consensus and tree may come in either order. Here the tree came first; when it comes
        // second, UltrametricRead or AdditiveRead enables Fit.
        if (tree) setAll({C::FitButton, C::FitMenu}, true);
        break;
    case SessionEvent::OpenUltrametricChosen:
        // The tree held so far is gone, so Fit waits for the new one to be read.
        setAll({C::SaveJustHTUs, C::SaveClusterMeans, C::SaveHtuEstimates, C::SaveConnectionGraph,
                C::SaveCovOTU, C::SaveCovHTUxOTU, C::SaveCovHTUxHTU, C::SaveVarnexTree,
                C::SaveCoeffMatrix, C::SaveContrasts, C::FitButton, C::FitMenu},
               false);
        break;
    case SessionEvent::UltrametricRead:
        // The tree can be plotted only after Fit has run on it, so these wait for FitDone.
        setAll({C::PlotTreeButton, C::PlotTreeMenu}, false);
        if (ws.refSpecimen) setAll({C::FitButton, C::FitMenu}, true);
        set(C::WeightedAverage, true);
        break;
    case SessionEvent::OpenAdditiveChosen:
        // Weighted average goes off for an additive tree and is not turned on by AdditiveRead; it
        // returns with UltrametricRead or DataRead.
        setAll({C::WeightedAverage, C::SaveClusterMeans, C::SaveCovOTU, C::SaveCovHTUxOTU,
                C::SaveCovHTUxHTU, C::SaveVarnexTree, C::SaveHtuEstimates, C::SaveConnectionGraph,
                C::SaveJustHTUs, C::SaveContrasts, C::SaveCoeffMatrix, C::PlotTreeButton,
                C::PlotTreeMenu, C::FitButton, C::FitMenu},
               false);
        break;
    case SessionEvent::AdditiveRead:
        // The reference specimen is the sign of a finished consensus here. limitToWorkspace asks
        // for the weight matrix as well.
        if (ws.refSpecimen) setAll({C::FitButton, C::FitMenu}, true);
        set(C::OpenHtuImages, true);
        set(C::SaveCovOTU, ws.covOTU);
        set(C::SaveCovHTUxOTU, ws.covHTUxOTU);
        set(C::SaveCovHTUxHTU, ws.covHTUxHTU);
        set(C::SaveVarnexTree, true);
        break;
    case SessionEvent::HtuImagesRead:
        // Shown only if the images are really held after the read, and hidden otherwise.
        show(C::ClearHtuFile, ws.htuImages);
        break;
    case SessionEvent::FitDone:
        // A tree matrix goes before a root: when both are held, only the cluster means are
        // considered and the results of the additive fit are not enabled here.
        if (ws.treeMx) set(C::SaveClusterMeans, ws.htuList);
        if (!ws.treeMx && ws.treeRoot) {
            set(C::SaveJustHTUs, true);
            set(C::SaveCoeffMatrix, ws.coeffMatrix);
            set(C::SaveHtuEstimates, ws.htuList);
            set(C::SaveConnectionGraph, ws.connectionGraph);
            set(C::SaveContrasts, ws.contrasts);
            set(C::PhylogeneticSignal, ws.treeStatistics);
            set(C::GroupRates, ws.treeStatistics);
        }
        // Fit is not offered twice on the same input; a new consensus or a newly read tree enables
        // it again. Open reference returns with DataRead.
        setAll({C::WeightedAverage, C::FitButton, C::FitMenu, C::OpenReference}, false);
        setAll({C::PlotTreeButton, C::PlotTreeMenu}, true);
        break;
    }
}

// Call this after apply, since an event may enable a command whose object was not made. Calling it
// twice with the same facts changes nothing more.
void CommandState::limitToWorkspace(const WorkspaceFacts& ws) {
    const bool tree = ws.treeMx || ws.treeRoot;
    // Present objects leave the command as the events set it. After Fit, for example, Open
    // reference stays disabled although the data list is there.
    auto needs = [this](std::initializer_list<Command> cs, bool present) {
        if (!present) setAll(cs, false);
    };
    needs({C::ConsensusButton, C::ConsensusMenu}, ws.dataList);
    needs({C::FitButton, C::FitMenu}, ws.weightMatrix && ws.refSpecimen && tree);
    needs({C::PlotConsensusButton, C::PlotConsensusMenu},
          ws.weightMatrix && ws.alignedList && ws.refSpecimen);
    // A tree alone is not enough: the plot also needs the HTU weight matrix.
    needs({C::PlotTreeButton, C::PlotTreeMenu}, tree && ws.htuWeightMatrix);
    needs({C::PlotMorphospaceButton, C::PlotMorphospaceMenu},
          ws.weightMatrix && ws.alignedList && ws.refSpecimen);
    needs({C::OpenReference}, ws.dataList || ws.alignedList);
    needs({C::OpenHtuImages}, ws.treeRoot);
    // This one needs the rows of both OTUs and HTUs, while SaveJustOTUs needs only the weight
    // matrix. With a consensus but no HTU weight matrix, ConsensusDone enables both and only
    // SaveJustOTUs remains.
    needs({C::SaveWeightMatrix}, ws.weightMatrix && ws.htuWeightMatrix);
    needs({C::SaveUniform}, ws.uniformScores);
    needs({C::SaveJustOTUs}, ws.weightMatrix);
    needs({C::SaveJustHTUs}, ws.htuWeightMatrix);
    needs({C::SaveClusterMeans}, ws.treeMx && ws.htuList);
    needs({C::SaveHtuEstimates}, ws.htuList);
    needs({C::SaveCoeffMatrix}, ws.coeffMatrix);
    needs({C::SaveCovOTU}, ws.covOTU);
    needs({C::SaveCovHTUxOTU}, ws.covHTUxOTU);
    needs({C::SaveCovHTUxHTU}, ws.covHTUxHTU);
    needs({C::SaveVarnexTree}, ws.treeRoot);
    needs({C::SaveConnectionGraph}, ws.connectionGraph);
    needs({C::SaveContrasts}, ws.contrasts);
    needs({C::PhylogeneticSignal, C::GroupRates}, ws.treeStatistics);
    // On an additive tree the shape model and the integration use the fit's statistics.
    needs({C::ShapeModel, C::Integration}, ws.alignedList && (!ws.treeRoot || ws.treeStatistics));
    if (!ws.refSpecimen) show(C::ClearReference, false);
    if (!ws.htuImages) show(C::ClearHtuFile, false);
}
