#pragma once
#include "cli/FigureOptions.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

class QGuiApplication;
class TOptionsConsen;
class TOptionsGrid;
class TOptionsOrd;
class Workspace;
struct PcaPlan;
struct TreeShapePlan;

// The figures of a batch run, drawn by the same routines as the desktop program's plot
// windows, on picture devices chosen by the format.
class BatchFigures {
public:
    using Note = std::function<void(const std::string&)>;

    // Takes the plot options from the settings file when one is given (its reals read with its
    // own decimal character, as the desktop program reads them), otherwise the defaults. Raises
    // ElmkException when the file is missing or one of its plot options is not a number.
    explicit BatchFigures(const FigureOptions& options);
    ~BatchFigures();

    bool wanted() const { return !options_.formats.empty(); }

    // Writes consensus.<ext> into the folder for every format asked; `wrote` hears of each file.
    void writeConsensus(const Workspace& ws, const std::string& folder,
                        const std::function<void(const std::string&)>& wrote);

    // Raises ElmkException for a --collapse node the tree as read does not have; does nothing
    // without a tree.
    void checkCollapsed(const Workspace& ws) const;

    // Writes tree.<ext>: the whole tree as read (ultrametric or additive), unscrolled, as wide
    // as the figures. A tree of depth 0 is drawn as a cladogram, which `report` hears of. A
    // raster figure taller than kTallestRaster pixels is not written: `refused` hears why, and
    // the other formats are written all the same.
    void writeTree(const Workspace& ws, const std::string& folder, const Note& wrote,
                   const Note& report, const Note& refused);

    // Writes shape-<name>.<ext> for every point of the plan and, for its sequence,
    // sequence.gif (whatever the formats) with a frame for every shape that playback shows,
    // the figure size and the visualization's delay between frames. A picture that cannot be
    // read is left out of the figures, which `report` hears of. With `ellipses` the figures at an
    // HTU of an additive tree with statistics show its landmarks' 95% ellipses; returns whether
    // any did.
    bool writeShapes(const Workspace& ws, const TreeShapePlan& plan, const std::string& folder,
                     const Note& wrote, const Note& report);

    // Writes morphospace.<ext> (the plan's two axes, the tree through the space after a fit, the
    // OTUs' labels when there are at most kMostLabels), pc1-min.<ext> and pc1-max.<ext>, and
    // shape-pc-X-Y.<ext> for every point of the plan.
    void writeMorphospace(const Workspace& ws, const PcaPlan& plan, const std::string& folder,
                          const Note& wrote);

    // Writes shape-model-TERM-min.<ext> and -max.<ext>: the shapes the workspace's shape model
    // predicts at the smallest and largest value of each numeric term.
    void writeModelShapes(const Workspace& ws, const std::string& folder, const Note& wrote);

    static constexpr int kTallestRaster = 32000;
    static constexpr int kMostLabels = 60;

private:
    FigureOptions options_;
    std::unique_ptr<TOptionsConsen> consensusOptions_;
    std::unique_ptr<TOptionsOrd> treeOptions_, graphOptions_;
    std::unique_ptr<TOptionsGrid> treeVisOptions_, graphVisOptions_;
};

// A Qt Gui application for the length of a run that draws figures: fonts need one, a display
// does not. Unless QT_QPA_PLATFORM names a platform, it runs on the offscreen platform, so
// figures are drawn the same with or without a display. Does nothing when not asked to or when
// an application exists already.
class FigureApplication {
public:
    explicit FigureApplication(bool wanted);
    ~FigureApplication();
    FigureApplication(const FigureApplication&) = delete;
    FigureApplication& operator=(const FigureApplication&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
    QtMessageHandler previousHandler_ = nullptr;
};
