#pragma once
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "plot/options/PlotOptions.h"

#include <array>
#include <functional>
#include <memory>

class QPainter;

// What the consensus plot shows, read from the workspace at every drawing (the workspace may
// have replaced its objects since the last one).
struct TConsensusData {
    const TSpecimen* consensus = nullptr; // RefSpecimen after Consensus; none: nothing is drawn
    const TdataList* aligned = nullptr;   // AlignedList
    // The data box: smallest x, largest y, largest x, smallest y (ConsensusExtent).
    std::array<double, 4> extent{};
    const Tmatrix* links = nullptr; // LinkMatrix: two columns of landmark numbers
};

// The consensus configuration as landmark points, optionally with the landmarks of every aligned
// specimen as points and as arrows from the consensus landmark, and the landmark links. One
// drawing routine for every device: the window, pictures, the printer and the batch figures.
class TConsensusPlot {
public:
    // `options` is the workspace's slot: "Defaults" replaces the object it holds.
    TConsensusPlot(std::unique_ptr<TOptionsConsen>& options, std::function<TConsensusData()> data);

    TOptionsConsen& options() const { return *options_; }

    bool Points = false;  // the aligned specimens' landmarks as points
    bool Vectors = false; // arrows from the consensus landmarks to the specimens' landmarks
    bool Links = false;   // lines between linked consensus landmarks
    // When set, the next drawing fits the scale to the data box and the canvas, then clears it.
    // A data box other than the one of the scale (a new Consensus) rescales as well.
    bool NeedRescale = true;
    // The plotted area of the last drawing (data box and margins), the size of pictures.
    int UsedWidth = 0;
    int UsedHeight = 0;

    // Draws the whole plot on a canvas of width x height pixels.
    void DrawConsensus(QPainter& canvas, int width, int height);

private:
    void drawLinks(QPainter& canvas, const TSpecimen& consensus, const Tmatrix& links) const;
    void drawSpecimens(QPainter& canvas, const TConsensusData& data) const;
    void drawEverySpecimen(QPainter& canvas, const TConsensusData& data) const;
    void drawConsensusPoints(QPainter& canvas, const TSpecimen& consensus) const;
    void drawLabels(QPainter& canvas, const TSpecimen& consensus) const;

    std::unique_ptr<TOptionsConsen>& options_;
    std::function<TConsensusData()> data_;
    std::array<double, 4> scaledExtent_{};
};
