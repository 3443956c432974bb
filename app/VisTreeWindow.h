#pragma once
#include "app/VisWindow.h"

// "ultrametric visualization plot": the shape picked on the tree plot as a deformation of the
// reference. Its check items keep their state in their marks.
class TPlotTreeVisF : public TVisWindow {
    Q_OBJECT
public:
    TPlotTreeVisF(const TPlotContext& context, Workspace& ws,
                  std::unique_ptr<TOptionsGrid>& options, const TVisHost& host,
                  QWidget* parent = nullptr);
    // The same window under another name and caption (the morphospace's).
    TPlotTreeVisF(const TPlotContext& context, Workspace& ws,
                  std::unique_ptr<TOptionsGrid>& options, const TVisHost& host, TVisWindowKind kind,
                  QWidget* parent = nullptr);

protected:
    TVisDrawn drawShape(QPainter& canvas, int width, int height, const Txy& coeffs) override;
};
