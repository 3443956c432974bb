// The whole batch run ("arbolin run") on generated data: n specimens of 20 landmarks and a
// coalescent-like random tree of n tips, from the files to the results. Each case is best run
// in its own process (--benchmark_filter), so that peak_MB is that case's peak memory.
#include "cli/BatchRun.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {
constexpr int kLandmarks = 20;

struct Inputs {
    std::string data, nexus, treeMatrix;
};

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

const Inputs& InputsFor(int n) {
    static std::map<int, Inputs> inputs;
    Inputs& in = inputs[n];
    if (in.data.empty()) {
        const std::string size = std::to_string(n);
        in.data = Folder().write("data" + size + ".lmk", LandmarkText(n, kLandmarks, 1));
        in.nexus = Folder().write("tree" + size + ".nex", CoalescentNexus(n, 2));
        in.treeMatrix = Folder().write("tree" + size + ".vnx", CoalescentTreeMatrix(n, 2));
    }
    return in;
}

void Run(benchmark::State& state, bool additive, bool matrices) {
    const Inputs& in = InputsFor(int(state.range(0)));
    BatchOptions o;
    o.data = in.data;
    (additive ? o.additive : o.ultrametric) = additive ? in.nexus : in.treeMatrix;
    o.matrices = matrices;
    o.quiet = true;
    o.outDir = Folder().file("out");
    long long bytes = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunBatch(o, out, err) != 0) state.SkipWithError(err.str().c_str());
        state.PauseTiming();
        for (const auto& f : std::filesystem::directory_iterator(o.outDir))
            bytes += static_cast<long long>(f.file_size());
        std::filesystem::remove_all(o.outDir);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    state.counters["peak_MB"] = PeakMemoryMB();
}

// The default run: only the files that grow in proportion to the tree.
void BM_BatchAdditive(benchmark::State& state) {
    Run(state, true, false);
}

// With --matrices: the n x n matrices as well.
void BM_BatchAdditiveMatrices(benchmark::State& state) {
    Run(state, true, true);
}

void BM_BatchUltrametric(benchmark::State& state) {
    Run(state, false, false);
}

// The shape side alone: N specimens of p landmarks, consensus, partial warps and their files.
void BM_BatchShapes(benchmark::State& state) {
    const int N = int(state.range(0)), p = int(state.range(1));
    BatchOptions o;
    o.data = Folder().write("shapes" + std::to_string(N) + "x" + std::to_string(p) + ".lmk",
                            LandmarkText(N, p, 3));
    o.quiet = true;
    o.outDir = Folder().file("out");
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunBatch(o, out, err) != 0) state.SkipWithError(err.str().c_str());
        state.PauseTiming();
        std::filesystem::remove_all(o.outDir);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}
} // namespace

BENCHMARK(BM_BatchShapes)
    ->Args({1000, 100})
    ->Args({200, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_BatchAdditive)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BatchAdditiveMatrices)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BatchUltrametric)
    ->Arg(5000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
