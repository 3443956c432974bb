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
};

// True for the command-line options of the figures (--figures, --figure-size,
// --consensus-plot, --settings).
bool IsFigureOption(const std::string& option);
// Takes the value of one of them; a bad value raises std::invalid_argument with a message for
// the user.
void SetFigureOption(FigureOptions& f, const std::string& option, const std::string& value);
