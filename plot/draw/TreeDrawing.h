#pragma once
#include "plot/layout/Dendrogram.h"
#include "plot/layout/TreeAxis.h"
#include "plot/layout/TreeSelection.h"
#include "plot/layout/TreeView.h"
#include "tree/TreeMatrix.h"

#include <cstdint>
#include <vector>

struct TBranchColouring;

class QPainter;
class QPaintDevice;

// The settings of the tree plot options that the drawing of a tree reads. Colours are kept as
// in the settings file: red + 256 x green + 65536 x blue.
struct TTreePlotStyle {
    int xMargin = 5;
    int yMargin = 5;
    int radius = 3;
    std::int32_t BackgroundColor = 16777215;
    std::int32_t AxesColor = 0;
    int AxesWidth = 1;
    std::int32_t TreeColor = 0;
    int TreeWidth = 1;
    int LabelHeight = 10; // points
    std::int32_t VisPointColor = 255;
    TTreeAxis Axis = TTreeAxis::Numbers; // the plot's scale: numbered axis, scale bar or ticks
};

// The pixels above the rows: the margin and the band of the axis's texts.
int TreeTopMargin(const TTreePlotStyle& style, int rowPitch);

// Draws a laid-out dendrogram on `canvas` (width x height pixels): the background, the level
// axis with its ticks, numbers and title, the OTU labels in "Arial" at LabelHeight points (only
// every k-th when the rows are closer than a label is tall, so that none overlap), and the tree;
// with a colouring, its branches in their colours and the colour scale's legend.
void PaintDendrogram(QPainter& canvas, const TTreePlotStyle& style, const TDendrogram& d,
                     bool flipped, int width, int height,
                     const TBranchColouring* colouring = nullptr);

// The labels drawn at rows `rowPitch` pixels apart with text `textHeight` pixels tall: every
// stride-th, stride = the smallest whole number of rows that holds a label (at least 1).
int LabelStride(int rowPitch, int textHeight);

// The stride of labels laid out in rows top to bottom, their pitch the mean distance of their
// rows (below one pixel when a large tree is shown whole): one label at most when all rows share
// one pixel row.
size_t LabelStrideOf(const std::vector<TTreeLabel>& labels, int textHeight);

// The picked point as a circle (point mode, when it lies on the canvas), or the frames of the
// sequence as numbered circles joined by arrows (sequence mode), over a painted tree.
void PaintTreeMarkers(QPainter& canvas, const TTreePlotStyle& style, const TTreeSelection& sel,
                      int scroll, int width, int height);

// The pixels of the label column that holds the widest of `labels` (see TreeLabelPixels) in the
// style's label font on `device`.
int TreeLabelColumn(const QPaintDevice& device, const TTreePlotStyle& style,
                    const std::vector<const TStringList*>& labels);

// The row pitch of the tree's labels on the painter's device.
int DeviceRowPitch(QPainter& canvas, const TTreePlotStyle& style);

// Draws the whole tree on any device with a scale of its own: rows one and a half label
// heights apart on that device, the levels across `width`, scrolled up by `scroll` pixels.
// The axis is numbered by junction level ("Junction level") as the style asks. A window's `view`
// zooms and pans that drawing (its scroll is `scroll`); `collapsed` clades are triangles.
// Returns the layout drawn.
TDendrogram DrawTree(QPainter& canvas, const TTreePlotStyle& style, const TTree_mx& tree, int width,
                     int height, int scroll, bool flipped,
                     const TBranchColouring* colouring = nullptr, const TTreeView* view = nullptr,
                     const TCollapsedLayout* collapsed = nullptr);

// The dendrogram of `tree` on `scale` with its axis as the style asks.
TDendrogram LayoutTreePlot(const TTree_mx& tree, const TTreeScale& scale,
                           const TTreePlotStyle& style,
                           const TCollapsedLayout* collapsed = nullptr);

// The height that shows every row of the tree unscrolled: the axis's band and row, the OTU rows
// and both margins.
int TreeDrawingHeight(int nOTUs, int rowPitch, const TTreePlotStyle& style);
