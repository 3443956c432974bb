/*
 * Supplies what is particular to the tree in a pick-plot window: its row count, pick rules, level
 * scale and drawing. rescale() stores a scale measured from the paint box, and drawScreen() lays
 * the tree out on a copy of it. drawPlot() does not use the stored scale and works from the width
 * and height it is given, so it suits any canvas.
 */
#include "app/PlotTreeWindow.h"

#include "app/PaintBox.h"
#include "app/TreePlotOptionsDialog.h"
#include "plot/draw/PlotStyles.h"
#include "session/Workspace.h"

#include <QPainter>

namespace {
TPickPlotKind TreeKind() {
    return {"PlotTreeF",    "Tree plot", {{"Tree", 14, true}, {"Arbolin", "Tree"}},
            "FliptreeMenu", "Flip tree", "OptionMenu",
            "Option...",    true,        false};
}
} // namespace

TPlotTreeF::TPlotTreeF(const TPlotContext& context, Workspace& ws,
                       std::unique_ptr<TOptionsOrd>& options, TVisFactory vis, QWidget* parent)
    : TPickPlotWindow(context, TreeKind(), ws, options, std::move(vis), parent) {}

int TPlotTreeF::rowCount() const {
    return workspace().TreeMx ? workspace().TreeMx->nOTUs() : 0;
}

TPickRules TPlotTreeF::pickRules() const {
    const Workspace& ws = workspace();
    if (ws.Clusters) return TreePlotRules(*ws.Clusters);
    TPickRules rules; // no clusters, no paths
    // A function that does nothing, because calling an unset std::function throws
    // std::bad_function_call.
    rules.buildPath = [](TVisSeqList&, const THorizLines&, const TVertLines&, int) {};
    return rules;
}

TTreeOpKind TPlotTreeF::optionsKind() const {
    return TreeOpKind();
}

// The levels span the paint box as it is now; the scale stays until the next replot.
void TPlotTreeF::rescale() {
    const int pitch = RowPitch(options().LabelHeight, paintBox()->logicalDpiY());
    const TTree_mx* tree = workspace().TreeMx.get();
    const int labels = tree ? TreeLabelColumn(*paintBox(), style(), {tree->RowLabel()}) : 0;
    scale_ = TreeScale(rowCount(), paintBox()->width(), pitch, options().xMargin,
                       TreeTopMargin(style(), pitch), flipped(), 0, labels);
}

void TPlotTreeF::drawPlot(QPainter& canvas, int width, int height, int scroll) {
    if (!workspace().TreeMx) return;
    DrawTree(canvas, style(), *workspace().TreeMx, width, height, scroll, flipped());
}

void TPlotTreeF::drawScreen(QPainter& canvas, int width, int height, int scroll, THorizLines& horiz,
                            TVertLines& vert, std::vector<TTreeLabel>& tips) {
    // Without a tree the three output lists stay as the caller passed them.
    if (!workspace().TreeMx) return;
    // The view, scroll and flip go into a copy, so painting leaves scale_ as rescale() set it.
    TTreeScale s = scale_;
    ApplyTreeView(s, view());
    s.scroll = scroll;
    s.flipped = flipped();
    TDendrogram d = LayoutTreePlot(*workspace().TreeMx, s, style());
    PaintDendrogram(canvas, style(), d, s.flipped, width, height);
    // Moved out only after painting has read them; the caller gets the lines and labels of exactly
    // what was painted.
    horiz = std::move(d.HorizLines);
    vert = std::move(d.VertLines);
    tips = std::move(d.labels);
}
