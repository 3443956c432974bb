// The trees at 5,000, 20,000 and 100,000 tips (generated coalescent-like random trees): reading,
// the additive and the ultrametric fits on the scores of 20 landmarks (36 columns), and the
// streamed writing of the n x n matrices at 5,000 tips.
#include "core/MatrixFile.h"
#include "tree/AdditiveFit.h"
#include "tree/CovarianceRows.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeExport.h"
#include "tree/TreeMatrix.h"
#include "tree/UltrametricFit.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

namespace {
constexpr int kScoreColumns = 36; // 2 x (20 - 3) partial-warp scores and 2 uniform scores

const std::string& Nexus(int n) {
    static std::map<int, std::string> texts;
    auto& text = texts[n];
    if (text.empty()) text = CoalescentNexus(n, 7);
    return text;
}

TAdditiveTree ReadTree(int n) {
    TAdditiveTree tree;
    std::unique_ptr<TStringList> labels;
    ReadNexusText(Nexus(n), tree, labels, {}, false);
    return tree;
}

void SetCounters(benchmark::State& state) {
    state.counters["peak_MB"] = PeakMemoryMB();
}

void BM_ReadNexusTree(benchmark::State& state) {
    const int n = int(state.range(0));
    Nexus(n);
    for (auto _ : state) {
        TAdditiveTree tree = ReadTree(n);
        benchmark::DoNotOptimize(tree.TipOrder.data());
    }
    SetCounters(state);
}

void BM_FitAdditiveTree(benchmark::State& state) {
    const int n = int(state.range(0));
    const TAdditiveTree tree = ReadTree(n);
    const Tmatrix w = RandomMatrix(n, kScoreColumns, 3);
    for (auto _ : state) {
        TAdditiveFit fit = FitAdditiveTree(tree, w, false, nullptr, {});
        benchmark::DoNotOptimize(fit.HTUWeightMatrix.get());
    }
    SetCounters(state);
}

void BM_FitUltrametricTree(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchFolder dir;
    std::unique_ptr<TTree_mx> tree;
    OpenTreeMatrixFile(dir.write("tree.vnx", CoalescentTreeMatrix(n, 7)), n, tree);
    const Tmatrix w = RandomMatrix(n, kScoreColumns, 3);
    for (auto _ : state) {
        TUltrametricFit fit = FitUltrametricTree(*tree, w, true, nullptr, {});
        benchmark::DoNotOptimize(fit.HTUWeightMatrix.get());
    }
    SetCounters(state);
}

void SetFileSize(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long long>(std::filesystem::file_size(path)));
    SetCounters(state);
}

// cov-otu.vnx: n(n+1)/2 values from the descriptors, row by row.
void BM_StreamCovOTU(benchmark::State& state) {
    const TAdditiveTree tree = ReadTree(int(state.range(0)));
    BenchFolder dir;
    const std::string path = dir.file("cov-otu.vnx");
    for (auto _ : state)
        WriteMatrixFile(path, TCovarianceRows(tree, TCovariance::OTU));
    SetFileSize(state, path);
}

void BM_StreamCoeffMatrix(benchmark::State& state) {
    const int n = int(state.range(0));
    const TAdditiveTree tree = ReadTree(n);
    const TAdditiveFit fit = FitAdditiveTree(tree, RandomMatrix(n, 4, 3), false, nullptr, {});
    BenchFolder dir;
    const std::string path = dir.file("coeffs.vnx");
    for (auto _ : state)
        WriteMatrixFile(path, *fit.Coefficients);
    SetFileSize(state, path);
}

void BM_StreamContrasts(benchmark::State& state) {
    const int n = int(state.range(0));
    const TAdditiveTree tree = ReadTree(n);
    const TAdditiveFit fit = FitAdditiveTree(tree, RandomMatrix(n, 4, 3), false, nullptr, {});
    BenchFolder dir;
    const std::string path = dir.file("contrasts.vnx");
    for (auto _ : state)
        SaveContrasts(path, fit, {}, {});
    SetFileSize(state, path);
}
} // namespace

BENCHMARK(BM_ReadNexusTree)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitAdditiveTree)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitUltrametricTree)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StreamCovOTU)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StreamCoeffMatrix)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StreamContrasts)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
