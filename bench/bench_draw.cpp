// The consensus plot's drawing routine on an offscreen image: 5,000 specimens of 20 landmarks
// with points, vectors and links, as the window repaints it (its data box already scaled).
#include "BenchData.h"

#include "cli/WorkspaceConsensus.h"
#include "plot/draw/ConsensusPlot.h"
#include "plot/options/PlotOptions.h"
#include "session/Workspace.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int kLandmarks = 20;

// Data of n specimens aligned by Consensus, with the landmarks linked in a chain.
std::unique_ptr<Workspace> AlignedWorkspace(int n, const BenchFolder& folder) {
    auto ws = std::make_unique<Workspace>([](const std::string&) {});
    ws->openData(folder.write("data.lmk", LandmarkText(n, kLandmarks, 1)));
    std::string links = "1 " + std::to_string(kLandmarks - 1) + " 2 0\n";
    for (int i = 1; i < kLandmarks; ++i)
        links += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    ws->openLinks(folder.write("links.vnx", links));
    ws->consensus();
    return ws;
}

void ConsensusRepaint(benchmark::State& state) {
    const BenchFolder folder;
    const std::unique_ptr<Workspace> ws = AlignedWorkspace(int(state.range(0)), folder);
    auto options = std::make_unique<TOptionsConsen>("ConsensusOp");
    TConsensusPlot plot(options, [&ws] { return WorkspaceConsensus(*ws); });
    plot.Points = plot.Vectors = plot.Links = true;
    plot.NeedRescale = true;
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter canvas(&image);
        plot.DrawConsensus(canvas, image.width(), image.height());
    }
    state.counters["specimens"] = double(state.range(0));
}
BENCHMARK(ConsensusRepaint)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the landmark numbers
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
