// Specimens grouped into species and sliding semilandmarks, through the workspace as both front
// ends use it: 100,000 specimens of 20 landmarks in 2,000 groups (groups, consensus and group
// means), and 1,000 specimens of 100 points of which 80 slide by bending energy (the data file,
// the sliders and the consensus).
#include "BenchData.h"
#include "session/Workspace.h"

#include <benchmark/benchmark.h>

namespace {

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

std::string GroupTable(int nSpecimens, int nGroups) {
    std::string text = "id,species\n";
    for (int s = 1; s <= nSpecimens; ++s)
        text += "s" + std::to_string(s) + ",species " + std::to_string(s % nGroups) + "\n";
    return text;
}

void GroupsConsensusMeans(benchmark::State& state) {
    const int n = int(state.range(0)), groups = int(state.range(1));
    const std::string data = Folder().write("groups.lmk", LandmarkText(n, 20, 3));
    const std::string table = Folder().write("groups.csv", GroupTable(n, groups));
    for (auto _ : state) {
        state.PauseTiming();
        Workspace ws([](const std::string&) {});
        ws.openData(data);
        state.ResumeTiming();
        ws.openGroups(table);
        ws.consensus();
        if (!ws.GroupMeans || ws.WeightMatrix->nRows() != groups) state.SkipWithError("no means");
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(GroupsConsensusMeans)->Args({100000, 2000})->Unit(benchmark::kMillisecond)->Iterations(1);

std::string Sliders() {
    std::string text = "before,slide,after\n";
    for (int i = 21; i <= 99; ++i)
        text +=
            std::to_string(i - 1) + "," + std::to_string(i) + "," + std::to_string(i + 1) + "\n";
    return text + "99,100,1\n";
}

void SlidingWholeRun(benchmark::State& state) {
    const std::string data =
        Folder().write("curves.lmk", LandmarkText(int(state.range(0)), 100, 4));
    const std::string sliders = Folder().write("sliders.csv", Sliders());
    for (auto _ : state) {
        Workspace ws([](const std::string&) {});
        ws.openData(data);
        ws.openSliders(sliders);
        ws.consensus();
        if (!ws.WeightMatrix) state.SkipWithError("no consensus");
    }
}
BENCHMARK(SlidingWholeRun)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
