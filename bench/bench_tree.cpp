// Reading, covariances and the additive fit of a random 5,000-tip tree.
#include "tree/AdditiveFit.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kTips = 5000;

// A random binary tree made by joining random pairs of clusters, as Nexus text with OTU numbers
// as tips and random branch lengths.
std::string RandomNexus(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> length(0.01, 2.0);
    std::vector<std::string> clusters;
    for (int i = 1; i <= n; ++i)
        clusters.push_back(std::to_string(i) + ":" + std::to_string(length(gen)));
    while (clusters.size() > 2) {
        std::uniform_int_distribution<size_t> pick(0, clusters.size() - 1);
        size_t a = pick(gen), b = pick(gen);
        if (a == b) continue;
        std::string joined =
            "(" + clusters[a] + "," + clusters[b] + "):" + std::to_string(length(gen));
        if (a < b) std::swap(a, b);
        clusters.erase(clusters.begin() + long(a));
        clusters[b] = std::move(joined);
    }
    return "#NEXUS\nBEGIN TREES;\nTREE random = [&R] (" + clusters[0] + "," + clusters[1] +
           ");\nEND;\n";
}

const std::string& Text() {
    static const std::string text = RandomNexus(kTips, 7);
    return text;
}

TAdditiveTree ReadTree() {
    TAdditiveTree tree;
    std::unique_ptr<TStringList> labels;
    ReadNexusText(Text(), tree, labels, {}, false);
    return tree;
}

void BM_ReadNexusTree(benchmark::State& state) {
    for (auto _ : state) {
        TAdditiveTree tree = ReadTree();
        benchmark::DoNotOptimize(tree.TipOrder.data());
    }
}

void BM_ComputeCovariances(benchmark::State& state) {
    TAdditiveTree tree = ReadTree();
    for (auto _ : state) {
        std::unique_ptr<Tmatrix> a, b, c;
        ComputeCovariances(tree.TipOrder, tree.JoinHTUs, tree.JoinLevels, tree.TipDepths, a, b, c);
        benchmark::DoNotOptimize(a.get());
    }
}

void BM_FitAdditiveTree(benchmark::State& state) {
    TAdditiveTree tree = ReadTree();
    Tmatrix w("Weight matrix", Tkind::Rectangular, kTips, 12);
    std::mt19937 gen(3);
    std::normal_distribution<double> u;
    for (int i = 1; i <= kTips; ++i)
        for (int j = 1; j <= 12; ++j)
            w.Putij(i, j, u(gen));
    for (auto _ : state) {
        TAdditiveFit fit = FitAdditiveTree(tree, w, false, nullptr, {});
        benchmark::DoNotOptimize(fit.Coefficients.get());
    }
}
} // namespace

BENCHMARK(BM_ReadNexusTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ComputeCovariances)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FitAdditiveTree)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_MAIN();
