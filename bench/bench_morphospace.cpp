// The principal components of many shapes, and the morphospace's layout and hit test.
#include "BenchData.h"
#include "plot/draw/MorphospaceDrawing.h"
#include "plot/layout/MorphospaceLayout.h"
#include "shape/OlsShapePca.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// n rows of p 2-D points: a circle of points, each row perturbed.
ShapeRows MakeRows(int n, int p) {
    Lcg g{4321};
    ShapeRows rows{n, p, 2, {}};
    rows.values.reserve(std::size_t(n) * std::size_t(2 * p));
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < p; ++i) {
            const double t = 6.283185307179586 * i / p;
            rows.values.push_back(std::cos(t) + 0.05 * g.next());
            rows.values.push_back(std::sin(t) + 0.05 * g.next());
        }
    return rows;
}

void BM_OlsShapePca(benchmark::State& state) {
    const ShapeRows rows = MakeRows(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        ShapePca pca = OlsShapePca(rows);
        benchmark::DoNotOptimize(pca.scores.data());
    }
    state.SetLabel("specimens x landmarks");
}
BENCHMARK(BM_OlsShapePca)->Args({1000, 20})->Args({100000, 20})->Unit(benchmark::kMillisecond);

// n OTUs and n - 1 HTUs of a caterpillar tree: HTU h over OTU h and HTU h + 1, the last over the
// last two OTUs (branches named as the additive-tree plot names them).
struct SpaceWithTree {
    TSpacePoints points;
    THorizLines branches;
};

std::unique_ptr<SpaceWithTree> MakeSpace(int n) {
    Lcg g{99};
    auto s = std::make_unique<SpaceWithTree>();
    for (int i = 0; i < n; ++i) {
        s->points.otuX.push_back(g.next());
        s->points.otuY.push_back(g.next());
    }
    for (int h = 1; h < n; ++h) {
        s->points.htuX.push_back(0.5 * g.next());
        s->points.htuY.push_back(0.5 * g.next());
        const int children[2] = {h, h + 1 < n ? -h : n};
        for (int c : children) {
            auto line = std::make_unique<THorizLine>();
            line->HTU = h - 1;
            line->TU = c;
            s->branches.Add(std::move(line));
        }
    }
    return s;
}

void BM_MorphospaceLayout(benchmark::State& state) {
    const auto s = MakeSpace(int(state.range(0)));
    const TSpaceTree tree{&s->branches, 1};
    for (auto _ : state) {
        TMorphospaceLayout l = LayoutMorphospace(s->points, tree, 800, 600);
        benchmark::DoNotOptimize(l.branches.data());
    }
}
BENCHMARK(BM_MorphospaceLayout)->Arg(5000)->Unit(benchmark::kMillisecond);

// One hit test per mouse move while dragging.
void BM_MorphospaceHit(benchmark::State& state) {
    const auto s = MakeSpace(int(state.range(0)));
    const TSpaceTree tree{&s->branches, 1};
    const TMorphospaceLayout l = LayoutMorphospace(s->points, tree, 800, 600);
    int x = 100;
    for (auto _ : state) {
        TSpaceHit hit = HitMorphospace(l, tree, x, 300);
        benchmark::DoNotOptimize(hit.kind);
        x = x < 700 ? x + 1 : 100;
    }
}
BENCHMARK(BM_MorphospaceHit)->Arg(5000)->Unit(benchmark::kMicrosecond);

// What the Morphospace window does on every paint, a drag's included: the layout of the window's
// size, then the whole drawing (frame, ticks, 2n - 2 branches, n - 1 HTUs, n OTUs) on a bitmap.
void BM_MorphospacePaint(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_morphospace";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // the fonts of the axis titles
    const auto s = MakeSpace(int(state.range(0)));
    const TSpaceTree tree{&s->branches, 1};
    TMorphospaceStyle style;
    style.ShowLabels = false;
    const TMorphospaceTexts texts{"PC1 (43.2%)", "PC2 (20.1%)", nullptr};
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter canvas(&image);
        const TMorphospaceLayout l =
            LayoutMorphospace(s->points, tree, 800, 600, MorphospaceMargins(canvas, style));
        DrawMorphospace(canvas, l, style, texts, 800, 600);
    }
}
BENCHMARK(BM_MorphospacePaint)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
