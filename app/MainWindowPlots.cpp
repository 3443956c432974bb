#include "app/ConsensusWindow.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/MorphospaceWindow.h"
#include "app/PlotGraphWindow.h"
#include "app/PlotTreeWindow.h"
#include "app/VisWindowFactory.h"
#include "plot/options/PlotOptionSet.h"
#include "session/Workspace.h"

// The plot options are read after the decimal character, which their reals are written with.
// A section with a value that is not a number keeps its defaults, and the user is told.
void TArbolinF::loadPlotOptions() {
    plotOptions_ = std::make_unique<TPlotOptionSet>();
    for (const std::string& error : plotOptions_->Load(*ini_))
        dialogs_->messageBox(this, "Arbolin - Tree", QString::fromStdString(error));
}

TConsensusF* TArbolinF::ConsensusWindow() const {
    return consensusWindow_;
}

TPlotContext TArbolinF::plotContext() {
    TPlotContext c;
    c.dialogs = dialogs_.get();
    c.ini = ini_.get();
    c.viewReport = [this] { ViewReportMenuClick(); };
    c.showHelp = [this] { ContentsMenuClick(); };
    c.report = [this](const std::string& line) { ws_->Report(line); };
    return c;
}

void TArbolinF::PlotConsensusMenuClick() {
    delete consensusWindow_;
    consensusWindow_ =
        new TConsensusF(plotContext(), *ws_, plotOptions_->ConsensusPlotOptions, this);
    consensusWindow_->show();
    consensusWindow_->plot_consen();
}

TPlotTreeF* TArbolinF::TreePlotWindow() const {
    return treePlotWindow_;
}

TPlotGraphF* TArbolinF::GraphPlotWindow() const {
    return graphPlotWindow_;
}

// No visualization window yet: the plots then pick points and sequences without showing them.
// The visualization window is made when the plot first needs it, with the options held then.
TVisFactory TArbolinF::visFactory(bool additive) {
    return [this, additive](const TVisHost& host, QWidget* owner) {
        TVisFactory make = additive ? GraphVisFactory(plotContext(), *ws_, *plotOptions_)
                                    : TreeVisFactory(plotContext(), *ws_, *plotOptions_);
        return make(host, owner);
    };
}

void TArbolinF::closeTreePlots() {
    for (QPointer<TPickPlotWindow> w : {QPointer<TPickPlotWindow>(treePlotWindow_),
                                        QPointer<TPickPlotWindow>(graphPlotWindow_)}) {
        if (w) w->close(); // saves its placement; the window is deleted later
        delete w.data();   // or now, so that "Tree" right after makes a new one
    }
}

// The tree plot for a tree matrix, otherwise the additive-tree plot; one of each at most.
void TArbolinF::PlotTreeMenuClick() {
    if (ws_->TreeMx) {
        if (!treePlotWindow_)
            treePlotWindow_ = new TPlotTreeF(plotContext(), *ws_, plotOptions_->TreePlotOptions,
                                             visFactory(false), this);
        treePlotWindow_->show();
        treePlotWindow_->PlotTree();
    } else if (ws_->hasAdditiveTree()) {
        if (!graphPlotWindow_)
            graphPlotWindow_ = new TPlotGraphF(plotContext(), *ws_, plotOptions_->GraphPlotOptions,
                                               visFactory(true), this);
        graphPlotWindow_->show();
        graphPlotWindow_->PlotGraph();
    }
}

TMorphospaceF* TArbolinF::MorphospaceWindow() const {
    return morphospaceWindow_;
}

// One morphospace at most; it follows the workspace itself.
void TArbolinF::PlotMorphospaceMenuClick() {
    if (!morphospaceWindow_)
        morphospaceWindow_ = new TMorphospaceF(
            plotContext(), *ws_, MorphospaceVisFactory(plotContext(), *ws_, *plotOptions_), this);
    morphospaceWindow_->show();
    morphospaceWindow_->raise();
}
