/*
 * Draws the workspace's additive tree in a window built on TPickPlotWindow. layOut turns the tree
 * into a TGraphLayout and paintLayout paints it with the chosen branch colours. The methods ending
 * in Extra, together with paintExtraMarkers, handle the starting form, a green dot that can be
 * dragged; its state is in start_, which visHost also shares with the visualization window. Menu
 * choices that alter the layout invalidate it, while the others only repaint.
 */
#include "app/PlotGraphWindow.h"

#include "app/FileDialogs.h"
#include "app/PaintBox.h"
#include "app/TreePlotOptionsDialog.h"
#include "cli/FitBranchColouring.h"
#include "cli/WorkspaceShapes.h"
#include "plot/draw/GraphDrawing.h"
#include "plot/draw/PlotStyles.h"
#include "plot/options/IniFile.h"
#include "session/Workspace.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPainter>

namespace {
TPickPlotKind GraphKind() {
    return {"PlotGraphF",
            "Additive tree plot",
            {{"additive tree", 12, false}, {"Arbolin", "additive tree"}},
            "FlipgraphMenu",
            "Flip graph",
            "OptionsMenu",
            "Options...",
            false,
            true};
}

constexpr int kStartDot = 3;
const QColor StartGreen(0, 128, 0); // the settings' colour 32768
} // namespace

TPlotGraphF::TPlotGraphF(const TPlotContext& context, Workspace& ws,
                         std::unique_ptr<TOptionsOrd>& options, TVisFactory vis, QWidget* parent)
    : TPickPlotWindow(context, GraphKind(), ws, options, std::move(vis), parent), start_(ws.nLM) {
    // layOut reads showHTU_ and showOTU_ without a null check, so the menus must exist before the
    // first layout.
    buildMenus();
}

void TPlotGraphF::buildMenus() {
    QMenu* save = addFileMenu("SaveMenu", "Save...");
    addItem(save, "SaveSpecSplinesMenu", "W matrix ...", [this] { SaveSpecSplinesMenuClick(); });
    addItem(save, "SaveClustersplinesMenu", "Cluster W matrix ...",
            [this] { SaveClustersplinesMenuClick(); });
    QMenu* m = optionsMenu();
    startingForm_ =
        addItem(m, "StartingformMenu", "Starting form", [this] { StartingformMenuClick(); });
    m->addSeparator();
    // The numbers are part of the texts that layOut passes on, so a repaint alone would not show
    // the change.
    showHTU_ = addItem(m, "ShowHTUMenu", "Show HTU num.", [this] { invalidateLayout(); });
    showOTU_ = addItem(m, "ShowOTUMenu", "Show OTU num.", [this] { invalidateLayout(); });
    for (QAction* a : {startingForm_, showHTU_, showOTU_})
        a->setCheckable(true);
    m->addSeparator();
    buildColourMenu(m);
}

// Options > "Colour branches by": the tree's colour, or the shape change or the rate along each
// branch from the statistics of the fit (offered when the fit has them).
void TPlotGraphF::buildColourMenu(QMenu* options) {
    QMenu* colour = options->addMenu("Colour branches by");
    colour->setObjectName("ColourBranchesMenu");
    auto* group = new QActionGroup(colour);
    struct Choice {
        const char* name;
        const char* text;
        BranchColouring by;
    };
    const Choice choices[] = {{"ColourByNone", "None", BranchColouring::None},
                              {"ColourByShapeChange", "Shape change", BranchColouring::Change},
                              {"ColourByRate", "Rate", BranchColouring::Rate}};
    for (const auto& [name, text, by] : choices) {
        // by = by copies the structured binding, which a plain capture does not allow before
        // C++20.
        QAction* a = colour->addAction(text, this, [this, by = by] {
            colourBy_ = by;
            // The colours are looked up in paintLayout and are no part of the layout, so a repaint
            // is enough.
            paintBox()->update();
        });
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(by == BranchColouring::None);
        group->addAction(a);
        // The two fit-based choices are enabled or disabled each time the menu opens, so they
        // follow the current statistics. "None" stays available.
        if (by != BranchColouring::None)
            connect(colour, &QMenu::aboutToShow, a,
                    [this, a] { a->setEnabled(workspace().Statistics != nullptr); });
    }
}

int TPlotGraphF::tipCount() const {
    return workspace().AdditiveTree.nTreeOTUs;
}

std::vector<TClade> TPlotGraphF::clades() const {
    return GraphClades(workspace().AdditiveTree);
}

TTreeOpKind TPlotGraphF::optionsKind() const {
    return GraphOpKind();
}

// Returns an empty layout when the workspace has no additive tree, for instance when the tree has
// gone while the window is still open.
TGraphLayout TPlotGraphF::layOut(QPaintDevice& device, int width, const TTreeView& view,
                                 const TCollapsedLayout* collapsed) {
    const Workspace& ws = workspace();
    if (!ws.hasAdditiveTree()) return {};
    TGraphTexts texts;
    texts.ShowHTUNumbers = showHTU_->isChecked();
    texts.ShowOTUNumbers = showOTU_->isChecked();
    texts.OTULabels = ws.OTULabels.get();
    texts.TranslateLabels = ws.TranslateLabels.get();
    return LayoutGraphPlot(device, style(), ws.AdditiveTree, texts, width, view.scroll, flipped(),
                           &view, collapsed);
}

// The branches' colours are the fit's as it is now.
void TPlotGraphF::paintLayout(QPainter& canvas, const TGraphLayout& g, int width, int height) {
    const Workspace& ws = workspace();
    if (!ws.hasAdditiveTree()) return;
    const std::optional<TBranchColouring> colouring = FitBranchColouring(ws, colourBy_);
    PaintGraph(canvas, style(), g, flipped(), width, height, colouring ? &*colouring : nullptr);
}

// The starting form's green dot, where it was placed or where the mouse drags it.
void TPlotGraphF::paintExtraMarkers(QPainter& canvas, int width, int height) {
    if (!start_.Shown) return;
    const TTreePoint& p = start_.StartPoint;
    // Tests the dot's centre: in a width of 600, x = 599 is drawn and x = 600 is not.
    if (p.x < 0 || p.x >= width || p.y < 0 || p.y >= height) return;
    canvas.save();
    canvas.setPen(StartGreen);
    canvas.setBrush(StartGreen);
    // A centre at (50, 40) gives a square of side 6 starting at (47, 37).
    canvas.drawEllipse(QRect(p.x - kStartDot, p.y - kStartDot, 2 * kStartDot, 2 * kStartDot));
    canvas.restore();
}

// Does nothing unless a computation is pending and the point has a nonzero number. The result
// stays in startHTU_ for extraComputed.
bool TPlotGraphF::computeExtra() {
    if (!start_.StartPending || start_.StartPoint.number == 0) return false;
    startHTU_ = ComputeStart(start_, WorkspaceShapeInputs(workspace()));
    return true;
}

void TPlotGraphF::extraComputed(TVisViewer* vis) {
    if (vis)
        vis->setCurrentHTU(start_.StartPoint.vertical ? startHTU_ : 0);
    else
        start_.StartPending = true; // computed again once a window shows it
}

bool TPlotGraphF::pressExtra(int x, int y) {
    return PressOnStart(start_, x, y);
}

bool TPlotGraphF::moveExtra(int x, int y) {
    if (!start_.StartDragging) return false;
    DragStartTo(start_, x, y);
    paintBox()->update();
    return true;
}

bool TPlotGraphF::releaseExtra(int x, int y) {
    if (!start_.StartDragging) return false;
    // ReleaseStart ends the drag using the vertical lines and the pick index; a true result is
    // answered with a beep.
    if (ReleaseStart(start_, x, y, VertLines(), &pickIndex())) QApplication::beep();
    paintBox()->update();
    return true;
}

void TPlotGraphF::resnapExtra() {
    // During a drag the dot belongs to the mouse, and snapping it to a segment would pull it away.
    if (!start_.StartDragging) resnap(start_.StartPoint);
}

TVisHost TPlotGraphF::visHost() {
    TVisHost host = TPickPlotWindow::visHost();
    // The host holds a pointer to this window's member, so it must not be used after the window is
    // gone.
    host.start = &start_;
    host.startingFormChecked = [this] { return startingForm_->isChecked(); };
    return host;
}

void TPlotGraphF::StartingformMenuClick() {
    guarded([this] {
        const bool shown = ToggleStartingForm(start_, VertLines());
        // The mark follows what ToggleStartingForm returned and not the click, so the menu agrees
        // with start_.
        startingForm_->setChecked(shown);
        if (TVisViewer* vis = visWindow()) vis->startingFormChanged(shown);
        selection().ShapePending = true;
        paintBox()->update();
    });
}

// Asks for a file name and passes it to the given Workspace method. An empty path, as after a
// cancelled dialog, saves nothing. Without a settings file the request keeps its default folder.
void TPlotGraphF::saveMatrix(const QString& title, bool (Workspace::*save)(const std::string&)) {
    guarded([this, &title, save] {
        TFileRequest request;
        request.title = title;
        request.filter = "VNX files|*.VNX";
        if (context().ini) request.folder = context().ini->ReadString("Files", "Directory", "");
        request.defaultExt = ".VNX";
        const QString path = context().dialogs->saveFile(this, request);
        if (path.isEmpty()) return;
        (workspace().*save)(path.toStdString());
    });
}

void TPlotGraphF::SaveSpecSplinesMenuClick() {
    saveMatrix("Save W matrix", &Workspace::saveOtuWeightMatrix);
}

// Saves the HTU weight matrix, whereas the entry above it saves that of the OTUs.
void TPlotGraphF::SaveClustersplinesMenuClick() {
    saveMatrix("Save cluster W matrix", &Workspace::saveHtuWeightMatrix);
}
