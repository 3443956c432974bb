#include "app/ConsensusWindow.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "plot/PlotOptionSet.h"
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
    return c;
}

void TArbolinF::PlotConsensusMenuClick() {
    delete consensusWindow_;
    consensusWindow_ =
        new TConsensusF(plotContext(), *ws_, plotOptions_->ConsensusPlotOptions, this);
    consensusWindow_->show();
    consensusWindow_->plot_consen();
}
