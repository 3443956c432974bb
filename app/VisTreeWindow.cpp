#include "app/VisTreeWindow.h"

#include "plot/draw/PrintBackground.h"

TPlotTreeVisF::TPlotTreeVisF(const TPlotContext& context, Workspace& ws,
                             std::unique_ptr<TOptionsGrid>& options, const TVisHost& host,
                             QWidget* parent)
    : TVisWindow(context, ws, options, host,
                 {"PlotTreeVisF", "ultrametric visualization plot", "PlotTreevisF",
                  "Tree visualization", false},
                 parent) {}

TPlotTreeVisF::TPlotTreeVisF(const TPlotContext& context, Workspace& ws,
                             std::unique_ptr<TOptionsGrid>& options, const TVisHost& host,
                             TVisWindowKind kind, QWidget* parent)
    : TVisWindow(context, ws, options, host, std::move(kind), parent) {}

TVisDrawn TPlotTreeVisF::drawShape(QPainter& canvas, int width, int height, const Txy& coeffs) {
    return DrawVisualization(canvas, style(), view(), inputs(coeffs), PrintBackground(), width,
                             height);
}
