#include "session/CommandEnabling.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using C = Command;
using E = SessionEvent;

struct Step {
    E event;
    WorkspaceFacts facts;
};

CommandState Replay(const std::vector<Step>& steps) {
    CommandState s = CommandState::AtStart();
    for (const auto& st : steps)
        s.apply(st.event, st.facts);
    return s;
}

TEST(CommandEnabling, StartState) {
    CommandState s = CommandState::AtStart();
    for (C c : {C::ConsensusButton, C::FitButton, C::PlotConsensusButton, C::PlotTreeButton,
                C::PlotMorphospaceButton, C::OpenReference, C::OpenHtuImages, C::SaveWeightMatrix,
                C::SaveCovOTU, C::SaveHtuEstimates, C::SaveContrasts})
        EXPECT_FALSE(s.enabled(c)) << CommandName(c);
    for (C c : {C::ConsensusMenu, C::FitMenu, C::PlotConsensusMenu, C::PlotTreeMenu,
                C::WeightedAverage, C::ScaleCosRho, C::ProjectionStereographic})
        EXPECT_TRUE(s.enabled(c)) << CommandName(c);
    EXPECT_FALSE(s.shown(C::ClearReference));
}

TEST(CommandEnabling, EventSequences) {
    WorkspaceFacts none;
    WorkspaceFacts data{.dataList = true};
    WorkspaceFacts withRef{.dataList = true, .refSpecimen = true};
    WorkspaceFacts ultra{.refSpecimen = true, .treeMx = true};
    WorkspaceFacts additive{
        .refSpecimen = true, .treeRoot = true, .covOTU = true, .covHTUxOTU = true};
    WorkspaceFacts additiveFit{.refSpecimen = true,
                               .treeRoot = true,
                               .htuList = true,
                               .coeffMatrix = true,
                               .connectionGraph = true,
                               .contrasts = true};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<C> on;
        std::vector<C> off;
    } cases[] = {
        {"data read enables consensus",
         {{E::OpenDataChosen, none}, {E::DataRead, data}},
         {C::ConsensusButton, C::ConsensusMenu, C::OpenReference, C::WeightedAverage},
         {C::FitButton, C::PlotTreeMenu, C::PlotConsensusMenu}},
        {"consensus then ultrametric tree",
         {{E::OpenDataChosen, none},
          {E::DataRead, data},
          {E::ConsensusDone, none},
          {E::OpenUltrametricChosen, ultra},
          {E::UltrametricRead, ultra}},
         {C::FitButton, C::FitMenu, C::SaveWeightMatrix, C::SaveJustOTUs, C::PlotConsensusButton,
          C::ConsensusButton, C::ConsensusMenu},
         {C::ScaleCosRho, C::ScaleUnit, C::ProjectionOrthogonal}},
        {"a second consensus after a fit: fit again, the fit's saves wait for it",
         {{E::DataRead, data},
          {E::ConsensusDone, none},
          {E::AdditiveRead, additive},
          {E::FitDone, additiveFit},
          {E::ConsensusDone, additive}},
         {C::ConsensusButton, C::ConsensusMenu, C::FitButton, C::FitMenu, C::SaveWeightMatrix},
         {C::SaveJustHTUs, C::SaveCoeffMatrix, C::SaveHtuEstimates, C::SaveConnectionGraph,
          C::SaveContrasts, C::SaveClusterMeans}},
        {"consensus enables the morphospace, new data read disable it",
         {{E::DataRead, data}, {E::ConsensusDone, none}},
         {C::PlotMorphospaceButton, C::PlotMorphospaceMenu},
         {}},
        {"the morphospace waits for consensus on new data",
         {{E::DataRead, data}, {E::ConsensusDone, none}, {E::DataRead, data}},
         {C::ConsensusButton},
         {C::PlotMorphospaceButton, C::PlotMorphospaceMenu}},
        {"tree first, then consensus enables fit",
         {{E::OpenUltrametricChosen, none},
          {E::UltrametricRead, none},
          {E::DataRead, data},
          {E::ConsensusDone, ultra}},
         {C::FitButton, C::FitMenu},
         {}},
        {"additive tree read enables its covariance saves",
         {{E::OpenAdditiveChosen, none}, {E::AdditiveRead, additive}},
         {C::SaveCovOTU, C::SaveCovHTUxOTU, C::SaveVarnexTree, C::OpenHtuImages, C::FitMenu},
         {C::SaveCovHTUxHTU, C::WeightedAverage, C::PlotTreeMenu}},
        {"additive fit",
         {{E::OpenAdditiveChosen, none}, {E::AdditiveRead, additive}, {E::FitDone, additiveFit}},
         {C::SaveJustHTUs, C::SaveCoeffMatrix, C::SaveHtuEstimates, C::SaveConnectionGraph,
          C::SaveContrasts, C::PlotTreeButton, C::PlotTreeMenu},
         {C::FitButton, C::FitMenu, C::OpenReference, C::WeightedAverage}},
        {"fit without a tree changes only the common part",
         {{E::DataRead, data}, {E::FitDone, none}},
         {C::PlotTreeButton, C::ConsensusButton},
         {C::FitMenu, C::SaveJustHTUs, C::SaveClusterMeans}},
        {"clearing the reference after consensus allows another consensus",
         {{E::DataRead, data},
          {E::ReferenceRead, withRef},
          {E::ConsensusDone, withRef},
          {E::ReferenceCleared, data}},
         {C::ConsensusButton, C::ConsensusMenu, C::ScaleCosRho, C::ProjectionStereographic},
         {C::PlotConsensusButton, C::PlotConsensusMenu}},
        {"new data after consensus re-enables scaling but not the weight saves",
         {{E::DataRead, data}, {E::ConsensusDone, none}, {E::OpenDataChosen, none}},
         {C::ScaleCosRho, C::ScaleUnit, C::ProjectionOrthogonal, C::ProjectionStereographic},
         {C::SaveWeightMatrix, C::SaveUniform, C::WeightedAverage}},
        {"new data after an additive fit: its saves go with the fit, the tree's stay",
         {{E::AdditiveRead, additive}, {E::FitDone, additiveFit}, {E::OpenDataChosen, additive}},
         {C::SaveCovOTU, C::SaveVarnexTree},
         {C::SaveCoeffMatrix, C::SaveConnectionGraph, C::SaveContrasts, C::SaveHtuEstimates,
          C::SaveJustHTUs}},
    };
    for (const auto& c : cases) {
        CommandState s = Replay(c.steps);
        for (C cmd : c.on)
            EXPECT_TRUE(s.enabled(cmd)) << c.name << ": " << CommandName(cmd);
        for (C cmd : c.off)
            EXPECT_FALSE(s.enabled(cmd)) << c.name << ": " << CommandName(cmd);
    }
}

TEST(CommandEnabling, OnlyCommandsWhoseObjectsExistStayEnabled) {
    // An additive fit enabled its saves; a new ultrametric tree then freed what they save.
    CommandState s = Replay({{E::DataRead, {.dataList = true}},
                             {E::ConsensusDone, {}},
                             {E::OpenAdditiveChosen, {}},
                             {E::AdditiveRead, {.refSpecimen = true, .treeRoot = true}},
                             {E::FitDone,
                              {.refSpecimen = true,
                               .treeRoot = true,
                               .htuList = true,
                               .coeffMatrix = true,
                               .connectionGraph = true,
                               .contrasts = true}},
                             {E::OpenUltrametricChosen, {}}});
    // Choosing a new tree file frees the fit, so its saves are already off.
    EXPECT_FALSE(s.enabled(C::SaveCoeffMatrix));
    EXPECT_FALSE(s.enabled(C::SaveContrasts));
    const WorkspaceFacts afterUltrametricFit{.refSpecimen = true,
                                             .alignedList = true,
                                             .weightMatrix = true,
                                             .htuWeightMatrix = true,
                                             .treeMx = true,
                                             .htuList = true};
    s.apply(E::UltrametricRead, afterUltrametricFit);
    s.apply(E::FitDone, afterUltrametricFit);
    s.limitToWorkspace(afterUltrametricFit);
    for (C c : {C::SaveCoeffMatrix, C::SaveContrasts, C::SaveConnectionGraph, C::SaveVarnexTree,
                C::SaveCovOTU, C::OpenHtuImages, C::SaveUniform, C::ConsensusMenu, C::FitMenu})
        EXPECT_FALSE(s.enabled(c)) << CommandName(c);
    for (C c : {C::SaveWeightMatrix, C::SaveJustOTUs, C::SaveClusterMeans, C::PlotTreeMenu})
        EXPECT_TRUE(s.enabled(c)) << CommandName(c);

    // At start nothing can act but the open commands and the options.
    CommandState start = CommandState::AtStart();
    start.limitToWorkspace({});
    for (C c : {C::ConsensusMenu, C::FitMenu, C::PlotConsensusMenu, C::PlotTreeMenu})
        EXPECT_FALSE(start.enabled(c)) << CommandName(c);
    EXPECT_TRUE(start.enabled(C::WeightedAverage));
    EXPECT_TRUE(start.enabled(C::ScaleCosRho));

    // A reference shown as loaded disappears with the reference.
    CommandState ref = CommandState::AtStart();
    ref.apply(E::ReferenceRead, {.dataList = true, .refSpecimen = true});
    ref.limitToWorkspace({.dataList = true});
    EXPECT_FALSE(ref.shown(C::ClearReference));
}

TEST(CommandEnabling, ShownItems) {
    CommandState s = CommandState::AtStart();
    s.apply(E::ReferenceRead, {});
    EXPECT_TRUE(s.shown(C::ClearReference));
    s.apply(E::ReferenceCleared, {});
    EXPECT_FALSE(s.shown(C::ClearReference));
    s.apply(E::HtuImagesRead, WorkspaceFacts{.htuImages = true});
    EXPECT_TRUE(s.shown(C::ClearHtuFile));
    s.apply(E::HtuImagesRead, WorkspaceFacts{});
    EXPECT_FALSE(s.shown(C::ClearHtuFile));
}

} // namespace

namespace {
TEST(CommandEnabling, PhylogeneticSignalNeedsTheStatisticsOfAnAdditiveFit) {
    const WorkspaceFacts tree{.refSpecimen = true, .weightMatrix = true, .treeRoot = true};
    WorkspaceFacts fitted = tree;
    fitted.htuWeightMatrix = fitted.treeStatistics = true;
    WorkspaceFacts singular = fitted; // a tree whose covariance matrix is singular
    singular.treeStatistics = false;
    CommandState s = CommandState::AtStart();
    EXPECT_FALSE(s.enabled(C::PhylogeneticSignal));
    s.apply(E::AdditiveRead, tree);
    EXPECT_FALSE(s.enabled(C::PhylogeneticSignal));
    s.apply(E::FitDone, fitted);
    EXPECT_TRUE(s.enabled(C::PhylogeneticSignal));
    CommandState limited = s;
    limited.limitToWorkspace(singular);
    EXPECT_FALSE(limited.enabled(C::PhylogeneticSignal));
    s.apply(E::OpenDataChosen, tree);
    s.limitToWorkspace(tree);
    EXPECT_FALSE(s.enabled(C::PhylogeneticSignal));
    CommandState ultra = CommandState::AtStart();
    ultra.apply(E::FitDone, {.refSpecimen = true, .htuWeightMatrix = true, .treeMx = true});
    EXPECT_FALSE(ultra.enabled(C::PhylogeneticSignal));
}
} // namespace

namespace {
// The shape model and the integration wait for Consensus, and on an additive tree for the fit's
// statistics; the rates among groups need the statistics of an additive fit.
TEST(CommandEnabling, AnalysisMenuFollowsConsensusAndTheAdditiveFit) {
    const WorkspaceFacts aligned{.dataList = true, .alignedList = true, .weightMatrix = true};
    WorkspaceFacts tree = aligned;
    tree.refSpecimen = tree.treeRoot = true;
    WorkspaceFacts fitted = tree;
    fitted.htuWeightMatrix = fitted.treeStatistics = true;
    const std::vector<C> shapes = {C::ShapeModel, C::Integration};
    CommandState s = CommandState::AtStart();
    for (C c : {C::ShapeModel, C::GroupRates, C::Integration})
        EXPECT_FALSE(s.enabled(c)) << CommandName(c);
    s.apply(E::DataRead, {.dataList = true});
    s.apply(E::ConsensusDone, aligned);
    CommandState noTree = s;
    noTree.limitToWorkspace(aligned);
    for (C c : shapes)
        EXPECT_TRUE(noTree.enabled(c)) << CommandName(c);
    EXPECT_FALSE(noTree.enabled(C::GroupRates));
    s.apply(E::AdditiveRead, tree);
    CommandState unfitted = s;
    unfitted.limitToWorkspace(tree);
    for (C c : {C::ShapeModel, C::GroupRates, C::Integration})
        EXPECT_FALSE(unfitted.enabled(c)) << CommandName(c);
    s.apply(E::FitDone, fitted);
    s.limitToWorkspace(fitted);
    for (C c : {C::ShapeModel, C::GroupRates, C::Integration})
        EXPECT_TRUE(s.enabled(c)) << CommandName(c);
    s.apply(E::ConsensusDone, tree); // a second consensus frees the fit
    EXPECT_FALSE(s.enabled(C::GroupRates));
    s.apply(E::OpenDataChosen, {});
    s.limitToWorkspace({.dataList = true});
    for (C c : shapes)
        EXPECT_FALSE(s.enabled(c)) << CommandName(c);
}
} // namespace
