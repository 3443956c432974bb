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
                C::OpenReference, C::OpenHtuImages, C::SaveWeightMatrix, C::SaveCovOTU,
                C::SaveHtuEstimates, C::SaveContrasts})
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
    };
    for (const auto& c : cases) {
        CommandState s = Replay(c.steps);
        for (C cmd : c.on)
            EXPECT_TRUE(s.enabled(cmd)) << c.name << ": " << CommandName(cmd);
        for (C cmd : c.off)
            EXPECT_FALSE(s.enabled(cmd)) << c.name << ": " << CommandName(cmd);
    }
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
