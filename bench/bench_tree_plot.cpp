// The tree plots on a tree of 100,000 tips: laying out and repainting a window's view at three
// row pitches (vertical zooms), a repaint on the kept layout and a first paint, the same after
// collapsing clades, the hit test (plain and through the spatial index), and the tree's SVG and
// PDF figures.
#include "BenchData.h"
#include "plot/devices/PictureFile.h"
#include "plot/draw/TreeDrawing.h"
#include "plot/layout/FindSegment.h"
#include "plot/layout/LayoutShift.h"
#include "plot/layout/SegmentIndex.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>
#include <set>

namespace {
constexpr int kTips = 100000;
constexpr int kWidth = 800, kHeight = 600;

// A tree matrix in the order form: tips 1 .. n in drawing order, random junction levels.
const TTree_mx& BigTree() {
    static const TTree_mx tree = [] {
        TTree_mx t(5, kTips);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> level(0.01, 1.0);
        for (int k = 1; k <= kTips; ++k)
            t.putILi(k, k < kTips ? level(random) : 0.0, k);
        return t;
    }();
    return tree;
}

TTreeScale ViewScale(int pitch, int scroll) {
    return TreeScale(kTips, kWidth, pitch, 5, TreeTopMargin(TTreePlotStyle{}, pitch), false,
                     scroll);
}

// One repaint of a window's view scrolled to the middle of the tree: the layout and the paint.
void BM_RepaintTreeView(benchmark::State& state) {
    const int pitch = int(state.range(0));
    const int scroll = kTips / 2 * pitch;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        TDendrogram d = LayoutTreePlot(BigTree(), ViewScale(pitch, scroll), TTreePlotStyle{});
        QPainter canvas(&image);
        canvas.setClipRect(0, 0, kWidth, kHeight);
        PaintDendrogram(canvas, TTreePlotStyle{}, d, false, kWidth, kHeight);
        benchmark::DoNotOptimize(d.treeLines.size());
    }
}
BENCHMARK(BM_RepaintTreeView)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// One repaint of the whole tree fitted to the window ("Fit to window"): rows well under a pixel
// apart, every line and one label in every few hundred rows in view.
void BM_RepaintFittedTree(benchmark::State& state) {
    const TTreePlotStyle style;
    TTreeViewBox box;
    box.nOTUs = kTips;
    box.pitch = 20;
    box.top = TreeTopMargin(style, box.pitch);
    box.yMargin = 5;
    box.xMargin = 5;
    box.width = kWidth;
    box.height = kHeight;
    TTreeScale scale = ViewScale(box.pitch, 0);
    ApplyTreeView(scale, FitTreeView(box));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        TDendrogram d = LayoutTreePlot(BigTree(), scale, style);
        QPainter canvas(&image);
        canvas.setClipRect(0, 0, kWidth, kHeight);
        PaintDendrogram(canvas, style, d, false, kWidth, kHeight);
        benchmark::DoNotOptimize(d.treeLines.size());
    }
}
BENCHMARK(BM_RepaintFittedTree)->Unit(benchmark::kMillisecond);

// The paint alone, on a layout made once.
void BM_PaintTreeView(benchmark::State& state) {
    const int pitch = int(state.range(0));
    const TDendrogram d =
        LayoutTreePlot(BigTree(), ViewScale(pitch, kTips / 2 * pitch), TTreePlotStyle{});
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter canvas(&image);
        canvas.setClipRect(0, 0, kWidth, kHeight);
        PaintDendrogram(canvas, TTreePlotStyle{}, d, false, kWidth, kHeight);
    }
}
BENCHMARK(BM_PaintTreeView)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// A window's repaint on the layout it keeps: the layout moved by a row's scroll (up and down in
// turn) and painted, as a scroll repaints.
void BM_RepaintKeptLayout(benchmark::State& state) {
    const int pitch = int(state.range(0));
    TDendrogram d =
        LayoutTreePlot(BigTree(), ViewScale(pitch, kTips / 2 * pitch), TTreePlotStyle{});
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    int step = pitch;
    for (auto _ : state) {
        ShiftDendrogram(d, 0, step);
        step = -step;
        QPainter canvas(&image);
        canvas.setClipRect(0, 0, kWidth, kHeight);
        PaintDendrogram(canvas, TTreePlotStyle{}, d, false, kWidth, kHeight);
    }
}
BENCHMARK(BM_RepaintKeptLayout)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// A window's first paint: the layout and the paint (the index its picking goes through is built
// at the first pick: BM_BuildSegmentIndex).
void BM_FirstPaint(benchmark::State& state) {
    const int pitch = int(state.range(0));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        TDendrogram d =
            LayoutTreePlot(BigTree(), ViewScale(pitch, kTips / 2 * pitch), TTreePlotStyle{});
        QPainter canvas(&image);
        canvas.setClipRect(0, 0, kWidth, kHeight);
        PaintDendrogram(canvas, TTreePlotStyle{}, d, false, kWidth, kHeight);
        benchmark::DoNotOptimize(d.treeLines.size());
    }
}
BENCHMARK(BM_FirstPaint)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// The first paint after a collapse: the clades, the rows with every 100th node collapsed, the
// layout with its triangles and the paint, at 20-pixel rows; then the index of the segments
// picked.
void BM_FirstPaintCollapsed(benchmark::State& state) {
    constexpr int pitch = 20;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::set<int> collapsed;
    for (int k = 100; k < kTips; k += 100)
        collapsed.insert(k);
    for (auto _ : state) {
        const TCollapsedLayout c = CollapseClades(DendrogramClades(BigTree()), kTips, collapsed);
        TTreeScale scale =
            TreeScale(c.nRows, kWidth, pitch, 5, TreeTopMargin(TTreePlotStyle{}, pitch), false,
                      c.nRows / 2 * pitch);
        TDendrogram d = LayoutTreePlot(BigTree(), scale, TTreePlotStyle{}, &c);
        const TSegmentIndex index =
            IndexSegments(d.HorizLines, d.VertLines, d.hiddenHoriz, d.hiddenVert);
        QPainter canvas(&image);
        canvas.setClipRect(0, 0, kWidth, kHeight);
        PaintDendrogram(canvas, TTreePlotStyle{}, d, false, kWidth, kHeight);
        benchmark::DoNotOptimize(index.size());
        state.counters["rows"] = c.nRows;
    }
}
BENCHMARK(BM_FirstPaintCollapsed)->Unit(benchmark::kMillisecond);

struct Picking {
    TDendrogram d = LayoutTreePlot(BigTree(), ViewScale(20, 0), TTreePlotStyle{});
    std::vector<std::pair<int, int>> points;
    Picking() {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> x(0, kWidth), y(0, 20 * kTips);
        for (int k = 0; k < 1000; ++k)
            points.emplace_back(x(random), y(random));
    }
};

const Picking& PickingData() {
    static const Picking p;
    return p;
}

void BM_HitTestPlain(benchmark::State& state) {
    const Picking& p = PickingData();
    size_t k = 0;
    for (auto _ : state) {
        TTreePoint hit;
        const auto [x, y] = p.points[k++ % p.points.size()];
        benchmark::DoNotOptimize(FindSegment(p.d.HorizLines, p.d.VertLines, x, y, hit));
    }
}
BENCHMARK(BM_HitTestPlain)->Unit(benchmark::kMicrosecond);

void BM_HitTestIndexed(benchmark::State& state) {
    const Picking& p = PickingData();
    const TSegmentIndex index = IndexSegments(p.d.HorizLines, p.d.VertLines);
    size_t k = 0;
    for (auto _ : state) {
        TTreePoint hit;
        const auto [x, y] = p.points[k++ % p.points.size()];
        benchmark::DoNotOptimize(
            FindSegmentIndexed(index, p.d.HorizLines, p.d.VertLines, x, y, hit));
    }
}
BENCHMARK(BM_HitTestIndexed)->Unit(benchmark::kMicrosecond);

void BM_BuildSegmentIndex(benchmark::State& state) {
    const Picking& p = PickingData();
    for (auto _ : state)
        benchmark::DoNotOptimize(IndexSegments(p.d.HorizLines, p.d.VertLines).size());
}
BENCHMARK(BM_BuildSegmentIndex)->Unit(benchmark::kMillisecond);

// The whole tree as a figure, as the batch writes tree.svg and tree.pdf.
void BM_TreeFigure(benchmark::State& state, const char* ext) {
    BenchFolder folder;
    const TTreePlotStyle style;
    const int height = TreeDrawingHeight(kTips, RowPitch(style.LabelHeight, PictureDpi), style);
    const TPicture picture{kWidth,
                           height,
                           [&style](QPainter& canvas, int w, int h) {
                               DrawTree(canvas, style, BigTree(), w, h, 0, false);
                           },
                           {},
                           {"Arbolin", "Tree"}};
    for (auto _ : state)
        WritePicture(folder.file(std::string("tree.") + ext), picture);
}
BENCHMARK_CAPTURE(BM_TreeFigure, svg, "svg")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TreeFigure, pdf, "pdf")->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
