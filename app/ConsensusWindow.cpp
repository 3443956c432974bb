/*
 * Shows the consensus plot and keeps it in step with the workspace. Menu commands set flags on
 * plot_ or change the shared option record and then ask the paint box for an update; the painting
 * itself runs through paintScreen and drawPlot to plot_.DrawConsensus. NeedRescale is set first
 * wherever the scale may no longer fit. The window and plot_ are both given the owner's unique_ptr
 * itself, so a replaced option record reaches both.
 */
#include "app/ConsensusWindow.h"

#include "app/ConsensusOptionsDialog.h"
#include "app/FileDialogs.h"
#include "app/PaintBox.h"
#include "cli/WorkspaceConsensus.h"
#include "plot/draw/PrintBackground.h"
#include "plot/options/IniFile.h"
#include "plot/options/PlotOptionSet.h"
#include "session/Workspace.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace {
const char* const SpecimenFilter = "LMK files|*.LMK|VNX files|*.VNX";

TPlotOutputRules ConsensusOutput() {
    return {{"Consensus configuration", 14, false}, {"Arbolin", "Consensus configuration"}};
}
} // namespace

TConsensusF::TConsensusF(const TPlotContext& context, Workspace& ws,
                         std::unique_ptr<TOptionsConsen>& options, QWidget* parent)
    : TPlotWindow(context, "ConsensusF", "Consensus", "lmkCons", ConsensusOutput(), parent),
      ws_(ws), options_(options), plot_(options, [&ws] { return WorkspaceConsensus(ws); }) {
    // The menus must exist before the observer is added, because workspaceChanged reaches links_
    // through updateLinksItem.
    buildMenus();
    observer_ = ws_.Observers.add([this](unsigned changes) { workspaceChanged(changes); });
}

TConsensusF::~TConsensusF() {
    // The observer captured this, so it must not outlive the window.
    ws_.Observers.remove(observer_);
}

// A new consensus (or new links) is drawn at once; a consensus that is gone, or a reference
// read since, closes the window.
void TConsensusF::workspaceChanged(unsigned changes) {
    // Other changes, such as a new tree alone, leave the plot as it is.
    if (!(changes & (DataChanged | ReferenceChanged | ConsensusChanged | LinksChanged))) return;
    const bool shown = ws_.WeightMatrix && ws_.AlignedList && ws_.RefSpecimen;
    if (!shown || (changes & ReferenceChanged)) {
        // close() runs closeEvent, which also closes the options dialog. Destruction is put off
        // with deleteLater because this code runs inside a notification, and the destructor
        // removes an entry from the same observer list.
        close();
        deleteLater();
        return;
    }
    updateLinksItem();
    plot_consen();
}

void TConsensusF::updateLinksItem() {
    const bool hasLinks = ws_.nLinks > 0 && ws_.LinkMatrix;
    // The tick changes only when links appear or vanish, so a user's choice survives a new
    // consensus: with links present and the item unticked, enabled already equals hasLinks and the
    // tick stays off. The comparison needs the old enabled state and must come before setEnabled.
    if (links_->isEnabled() != hasLinks) links_->setChecked(hasLinks);
    links_->setEnabled(hasLinks);
    plot_.Links = links_->isChecked() && hasLinks;
}

TconsensusOpF* TConsensusF::optionsDialog() const {
    return dialog_;
}

void TConsensusF::buildMenus() {
    QMenu* save = addFileMenu("SaveMenu", "Save");
    addItem(save, "SaveConsensusMenu", "Consensus...", [this] { SaveConsensusMenuClick(); });
    addItem(save, "SaveAlignedMenu", "Aligned specimens...", [this] { SaveAlignedMenuClick(); });
    addFileItem("ViewreportMenu", "View report...", [this] {
        if (context().viewReport) context().viewReport();
    });
    QMenu* m = optionsMenu();
    addItem(m, "OptionsMenu", "Options...", [this] { OptionsMenuClick(); });
    addItem(m, "Defaults1", "Defaults", [this] { Defaults1Click(); });
    m->addSeparator();
    points_ = addItem(m, "PointsMenu", "Points", [this] { PointsMenuClick(); });
    vectors_ = addItem(m, "VectorsMenu", "Vectors", [this] { VectorsMenuClick(); });
    links_ = addItem(m, "LinksMenu", "Links", [this] { LinksMenuClick(); });
    for (QAction* a : {points_, vectors_, links_})
        a->setCheckable(true);
    // A new action starts enabled. Disabling it first makes links that are already loaded count as
    // newly arrived, so updateLinksItem ticks the item.
    links_->setEnabled(false);
    updateLinksItem();
}

// Only marks the scale as stale and schedules a repaint; the drawing happens later, from the event
// loop.
bool TConsensusF::plot_consen() {
    plot_.NeedRescale = true;
    SetPrintBackground(palette().color(QPalette::Button));
    paintBox()->update();
    return true;
}

void TConsensusF::drawPlot(QPainter& canvas, int width, int height, int) {
    plot_.DrawConsensus(canvas, width, height);
}

QSize TConsensusF::outputSize() const {
    return {plot_.UsedWidth, plot_.UsedHeight};
}

void TConsensusF::paintScreen(QPainter& canvas, int width, int height) {
    // The background is set through a free function, not on plot_, so it is set again before each
    // screen paint; drawPlot sets none itself.
    SetPrintBackground(palette().color(QPalette::Button));
    drawPlot(canvas, width, height, 0);
}

void TConsensusF::plotResized() {
    plot_.NeedRescale = true;
}

void TConsensusF::plotMouseRelease(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) OptionsMenuClick();
}

// The show and hide commands leave NeedRescale alone, so they ask for no new scale.
void TConsensusF::PointsMenuClick() {
    plot_.Points = points_->isChecked();
    paintBox()->update();
}

void TConsensusF::VectorsMenuClick() {
    plot_.Vectors = vectors_->isChecked();
    paintBox()->update();
}

void TConsensusF::LinksMenuClick() {
    plot_.Links = links_->isChecked();
    paintBox()->update();
}

void TConsensusF::OptionsMenuClick() {
    // An open dialog is replaced, not reused: its unapplied edits are lost and the new one is
    // filled from the current options.
    if (dialog_) dialog_->close();
    dialog_ = new TconsensusOpF(*context().dialogs, context().ini, this);
    // Set before consensusOpSetup shows the dialog. The callback reads dialog_, which by then
    // points to this new dialog.
    dialog_->onApply = [this] { return applyOptions(); };
    dialog_->consensusOpSetup(*options_);
}

// The flag is set as the last step inside guarded, so a command that throws part way reports false
// and OK keeps the dialog open.
bool TConsensusF::applyOptions() {
    bool applied = false;
    guarded([this, &applied] {
        *options_ = dialog_->edited(*options_);
        if (context().ini) options_->Save(*context().ini);
        plot_.NeedRescale = true;
        paintBox()->update();
        applied = true;
    });
    return applied;
}

// The option record may be replaced by a new object here, so no pointer or reference to the old
// one should be kept elsewhere. Without a settings file the new record takes over only the name.
void TConsensusF::Defaults1Click() {
    guarded([this] {
        if (context().ini)
            RestoreDefaults(*context().ini, options_);
        else
            options_ = std::make_unique<TOptionsConsen>(options_->name);
        plot_.NeedRescale = true;
        paintBox()->update();
        // Reopening refills the widgets; otherwise the next Apply would bring the old values back.
        if (dialog_ && dialog_->isVisible()) OptionsMenuClick();
    });
}

void TConsensusF::saveSpecimens(const QString& title,
                                const std::function<bool(const std::string&)>& save) {
    // An empty path means no file was chosen, and then nothing is written. Without a settings file
    // the request carries no start folder.
    guarded([this, &title, &save] {
        TFileRequest request;
        request.title = title;
        request.filter = SpecimenFilter;
        if (context().ini) request.folder = context().ini->ReadString("Files", "Directory", "");
        request.defaultExt = ".LMK";
        request.typeLetters = "TN";
        const QString path = context().dialogs->saveFile(this, request);
        if (path.isEmpty()) return;
        save(path.toStdString());
    });
}

void TConsensusF::SaveConsensusMenuClick() {
    saveSpecimens("Save consensus", [this](const std::string& p) { return ws_.saveConsensus(p); });
}

void TConsensusF::SaveAlignedMenuClick() {
    saveSpecimens("Save aligned specimens",
                  [this](const std::string& p) { return ws_.saveAligned(p); });
}

void TConsensusF::closeEvent(QCloseEvent* e) {
    // Closed first, so that the dialog's own closeEvent can store its placement.
    if (dialog_) dialog_->close();
    TPlotWindow::closeEvent(e);
}
