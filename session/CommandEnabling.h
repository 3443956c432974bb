#pragma once
#include <bitset>
#include <string_view>

// Commands of the main window whose enabled or shown state depends on the analysis.
enum class Command {
    ConsensusButton,
    ConsensusMenu,
    FitButton,
    FitMenu,
    PlotConsensusButton,
    PlotConsensusMenu,
    PlotTreeButton,
    PlotTreeMenu,
    PlotMorphospaceButton,
    PlotMorphospaceMenu,
    OpenReference,
    ClearReference, // shown or hidden
    OpenHtuImages,
    ClearHtuFile, // shown or hidden
    WeightedAverage,
    ScaleCosRho,
    ScaleUnit,
    ProjectionOrthogonal,
    ProjectionStereographic,
    SaveWeightMatrix,
    SaveUniform,
    SaveJustHTUs,
    SaveJustOTUs,
    SaveClusterMeans,
    SaveHtuEstimates,
    SaveCoeffMatrix,
    SaveCovOTU,
    SaveCovHTUxOTU,
    SaveCovHTUxHTU,
    SaveVarnexTree,
    SaveConnectionGraph,
    SaveContrasts,
    PhylogeneticSignal,
    ShapeModel,
    GroupRates,
    Integration,
    Count
};

std::string_view CommandName(Command c);

// What happened in the session; each event enables, disables, shows or hides some commands.
enum class SessionEvent {
    OpenDataChosen,
    DataRead, // at least two specimens and three landmarks
    OpenReferenceChosen,
    ReferenceRead,
    ReferenceCleared,
    ConsensusDone,
    OpenUltrametricChosen,
    UltrametricRead,
    OpenAdditiveChosen,
    AdditiveRead,
    HtuImagesRead,
    FitDone,
};

// The parts of the workspace the rules look at.
struct WorkspaceFacts {
    bool dataList = false;
    bool refSpecimen = false;
    bool alignedList = false;
    bool weightMatrix = false;
    bool uniformScores = false; // the weight matrix holds the uniform scores, and they are wanted
    bool htuWeightMatrix = false;
    bool treeMx = false;
    bool treeRoot = false;
    bool htuImages = false;
    bool htuList = false;
    bool coeffMatrix = false;
    bool covOTU = false;
    bool covHTUxOTU = false;
    bool covHTUxHTU = false;
    bool connectionGraph = false;
    bool contrasts = false;
    bool treeStatistics = false; // the statistics of the shapes on the additive tree
};

class CommandState {
public:
    static CommandState AtStart();

    bool enabled(Command c) const { return enabled_[size_t(c)]; }
    bool shown(Command c) const { return shown_[size_t(c)]; }
    void apply(SessionEvent e, const WorkspaceFacts& ws);
    // Disables every command whose objects the workspace does not hold and hides "Clear ref.
    // image" and "Clear HTU file" without their objects, so no enabled command does nothing.
    // The events above decide the rest.
    void limitToWorkspace(const WorkspaceFacts& ws);

private:
    void set(Command c, bool on) { enabled_[size_t(c)] = on; }
    void setAll(std::initializer_list<Command> cs, bool on);
    void show(Command c, bool on) { shown_[size_t(c)] = on; }

    std::bitset<size_t(Command::Count)> enabled_;
    std::bitset<size_t(Command::Count)> shown_;
};
