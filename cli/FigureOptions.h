#pragma once
#include <string>
#include <vector>

// The figures a batch run draws: which picture formats, at what size, how the consensus plot
// shows the aligned specimens, and the settings file whose plot options give their look.
struct FigureOptions {
    enum class ConsensusMode { Points, Vectors, Both, None };

    std::vector<std::string> formats; // "png", "svg", "gif", ... each once, in the order given
    // The picture formats asked for: every format but "gif", which asks for the animation of a
    // sequence only.
    std::vector<std::string> pictureFormats() const;
    int width = 800;
    int height = 600;
    ConsensusMode consensus = ConsensusMode::Points;
    std::string settings;     // the desktop program's settings file; empty: the default look
    bool nodeNumbers = false; // the additive tree's figure numbers its nodes (htu:K)
    // The additive tree's branches coloured by their shape change or its rate, with a scale.
    enum class BranchValues { None, Change, Rate };
    BranchValues colorBranches = BranchValues::None;
    double magnify = 1;    // the change from the base drawn this many times in the shape figures
    bool heatMap = false;  // the shape figures' cells shaded by the spline's change of area
    bool ellipses = false; // the shape figures at an HTU with its landmarks' 95% ellipses
    int frames = 0;        // frames per branch of the sequence's animation; 0: one per shape
    enum class TreeAxis { Ticks, Numbers, ScaleBar };
    TreeAxis treeAxis = TreeAxis::Numbers; // the tree figure's scale
    std::vector<int> collapse; // the nodes (htu:K) whose clades the tree figure draws collapsed
};

// True for the command-line options of the figures that take a value (--figures,
// --figure-size, --consensus-plot, --settings, --color-branches, --magnify, --frames,
// --tree-axis, --collapse); --heat-map, --ellipses and --node-numbers are flags. --collapse may be
// given again for every node.
bool IsFigureOption(const std::string& option);
// Takes the value of one of them; a bad value raises std::invalid_argument with a message for
// the user.
void SetFigureOption(FigureOptions& f, const std::string& option, const std::string& value);
