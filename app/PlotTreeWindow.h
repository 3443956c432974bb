#pragma once
#include "app/PickPlotWindow.h"
#include "plot/layout/TreeScale.h"

// "Tree plot": the ultrametric tree as a dendrogram, its levels across the window with the scale
// of the last replot, points and paths picked down the tree.
class TPlotTreeF : public TPickPlotWindow {
    Q_OBJECT
public:
    TPlotTreeF(const TPlotContext& context, Workspace& ws, std::unique_ptr<TOptionsOrd>& options,
               TVisFactory vis, QWidget* parent = nullptr);

    // PlotTree: the scale, the scroll bar and a repaint.
    void PlotTree() { replot(); }
    const TTreeScale& scale() const { return scale_; }

protected:
    void drawPlot(QPainter& canvas, int width, int height, int scroll) override;
    void drawScreen(QPainter& canvas, int width, int height, int scroll, THorizLines& horiz,
                    TVertLines& vert, std::vector<TTreeLabel>& tips) override;
    int rowCount() const override;
    TPickRules pickRules() const override;
    TTreeOpKind optionsKind() const override;
    void rescale() override;

private:
    TTreeScale scale_;
};
