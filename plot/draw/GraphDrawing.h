#pragma once
#include "plot/draw/TreeDrawing.h"
#include "plot/layout/GraphLayout.h"

class QPaintDevice;
class QPainter;

// Draws the additive tree on any device with a scale of its own: rows one and a half label
// heights apart on that device, distances from the root across `width`, scrolled up by `scroll`
// pixels; OTU labels (or numbers) and, on request, the HTU numbers of the nodes below the root.
// The axis is numbered by distance from the root ("Branch length", in the file's units) as the
// style asks, but on a cladogram. A window's `view` zooms and pans that drawing (its scroll is
// `scroll`). Returns the layout drawn, whose segments serve the picking on the screen.
// `collapsed` clades are triangles.
TGraphLayout DrawGraph(QPainter& canvas, const TTreePlotStyle& style, const TAdditiveTree& tree,
                       const TGraphTexts& texts, int width, int height, int scroll, bool flipped,
                       const TBranchColouring* colouring = nullptr, const TTreeView* view = nullptr,
                       const TCollapsedLayout* collapsed = nullptr);

// The two halves of DrawGraph: the layout on `device` (whose resolution sets the rows' pitch
// and the labels' room), and its painting.
TGraphLayout LayoutGraphPlot(QPaintDevice& device, const TTreePlotStyle& style,
                             const TAdditiveTree& tree, const TGraphTexts& texts, int width,
                             int scroll, bool flipped, const TTreeView* view,
                             const TCollapsedLayout* collapsed);
void PaintGraph(QPainter& canvas, const TTreePlotStyle& style, const TGraphLayout& g, bool flipped,
                int width, int height, const TBranchColouring* colouring);
