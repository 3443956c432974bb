// The statistics of shape on a tree: Kmult with its permutations, the fit with the variances of
// the ancestral shapes and the branch table, the phylogenetic PCA, the rates of groups and the
// partial least squares of two blocks, on trees up to a million tips; and, for comparison, K
// from the dense n x n covariance matrix inverted.
#include "comparative/AncestralVariance.h"
#include "comparative/BranchChanges.h"
#include "comparative/GroupRates.h"
#include "comparative/Kmult.h"
#include "comparative/PhyloTree.h"
#include "comparative/PhylogeneticPca.h"
#include "comparative/ShapeModelAnalysis.h"
#include "comparative/TreeGls.h"
#include "comparative/TwoBlockPls.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// A random binary tree of n tips: random pairs of lineages join until one is left; branch
// lengths exponential with mean 1.
PhyloTree RandomTree(int n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::exponential_distribution<double> len(1.0);
    std::vector<int> parent(std::size_t(2 * n - 1), -1);
    std::vector<double> length(parent.size(), 0.0);
    std::vector<int> lineages(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        lineages[std::size_t(i)] = i;
    // The root is HTU 1 (node n); the joins fill the HTUs from the last one backwards.
    for (int next = 2 * n - 2; lineages.size() > 1; --next) {
        const int node = lineages.size() == 2 ? n : next;
        for (int k = 0; k < 2; ++k) {
            const std::size_t pick = gen() % lineages.size();
            parent[std::size_t(lineages[pick])] = node;
            length[std::size_t(lineages[pick])] = len(gen);
            lineages[pick] = lineages.back();
            lineages.pop_back();
        }
        lineages.push_back(node);
    }
    return MakePhyloTree(n, std::move(parent), std::move(length));
}

TipData RandomShapes(int n, int landmarks, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::normal_distribution<double> z(0.0, 0.05);
    TipData t{n, landmarks, 2, {}};
    t.values.resize(std::size_t(n) * std::size_t(t.nVars()));
    for (double& x : t.values)
        x = z(gen);
    return t;
}

// state.range(0) tips, 20 landmarks (40 coordinates), state.range(1) permutations.
void BM_KmultPermutations(benchmark::State& state) {
    const int n = int(state.range(0)), permutations = int(state.range(1));
    const PhyloTree tree = RandomTree(n, 1);
    const TipData tips = RandomShapes(n, 20, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(TestKmult(tree, tips, permutations, 7).P);
}

// shape ~ x + Habit (three levels) by GLS on the tree, state.range(1) RRPP permutations:
// state.range(0) tips, 20 landmarks (40 coordinates). The root C^-1/2 and the fit once, then
// O(n m k) per permutation.
void BM_ShapeModelPermutations(benchmark::State& state) {
    const int n = int(state.range(0)), permutations = int(state.range(1));
    const PhyloTree tree = RandomTree(n, 1);
    const TipData tips = RandomShapes(n, 20, 2);
    std::mt19937_64 gen(3);
    std::normal_distribution<double> z(0.0, 1.0);
    VariableTable table{n, {{"x", {}, {}, {}}, {"Habit", {}, {}, {}}}};
    const char* const habits[] = {"Arboreal", "Burrowing", "Climbing"};
    for (int i = 0; i < n; ++i) {
        table.columns[0].numbers.push_back(z(gen));
        table.columns[1].texts.push_back(habits[gen() % 3]);
    }
    ShapeModelOptions options;
    options.permutations = permutations;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AnalyzeShapeModel("x + Habit", table, tips, &tree, options).test.table[0].P);
}

// The fit, the variances of the ancestral shapes and the branch table: what every additive fit
// adds to the report and the files. 10 landmarks (20 coordinates).
void BM_FitVariancesBranches(benchmark::State& state) {
    const int n = int(state.range(0));
    const PhyloTree tree = RandomTree(n, 3);
    const TipData tips = RandomShapes(n, 10, 4);
    for (auto _ : state) {
        const PruningPlan plan = MakePruningPlan(tree);
        const TreeGls gls = FitTreeGls(tree, plan, tips);
        const AncestralStates states = EstimateAncestors(tree, plan, tips);
        benchmark::DoNotOptimize(BranchChanges(tree, tips, states).size() + gls.mean.size());
    }
}

// C (the shared path from the root of every pair of tips) built, inverted by Cholesky, and K
// from the dense formulas: the n x n way, for comparison.
void BM_DenseKmult(benchmark::State& state) {
    const int n = int(state.range(0));
    const PhyloTree tree = RandomTree(n, 1);
    const TipData tips = RandomShapes(n, 20, 2);
    const int p = tips.nVars();
    std::vector<double> depth(std::size_t(tree.nNodes()), 0.0);
    std::vector<int> level(std::size_t(tree.nNodes()), 0);
    for (auto it = tree.upward.rbegin(); it != tree.upward.rend(); ++it)
        for (int c : tree.childrenOf(*it)) {
            depth[std::size_t(c)] = depth[std::size_t(*it)] + tree.length[std::size_t(c)];
            level[std::size_t(c)] = level[std::size_t(*it)] + 1;
        }
    for (auto _ : state) {
        std::vector<double> C(std::size_t(n) * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) {
                int a = i, b = j; // climb to the common ancestor
                while (a != b)
                    if (level[std::size_t(a)] >= level[std::size_t(b)])
                        a = tree.parent[std::size_t(a)];
                    else
                        b = tree.parent[std::size_t(b)];
                C[std::size_t(i) * n + j] = C[std::size_t(j) * n + i] = depth[std::size_t(a)];
            }
        // Cholesky C = L L', then W = C^-1 column by column.
        for (int k = 0; k < n; ++k) {
            double* rk = &C[std::size_t(k) * n];
            for (int m = 0; m < k; ++m)
                rk[k] -= rk[m] * rk[m];
            rk[k] = std::sqrt(rk[k]);
            for (int i = k + 1; i < n; ++i) {
                double* ri = &C[std::size_t(i) * n];
                for (int m = 0; m < k; ++m)
                    ri[k] -= ri[m] * rk[m];
                ri[k] /= rk[k];
            }
        }
        // Solve C Y = [1 X] for the n x (p + 1) right-hand sides.
        std::vector<double> Y(std::size_t(n) * (p + 1));
        for (int i = 0; i < n; ++i) {
            Y[std::size_t(i) * (p + 1)] = 1;
            for (int v = 0; v < p; ++v)
                Y[std::size_t(i) * (p + 1) + v + 1] = tips.row(i)[v];
        }
        for (int c = 0; c <= p; ++c) {
            for (int i = 0; i < n; ++i) {
                double s = Y[std::size_t(i) * (p + 1) + c];
                for (int m = 0; m < i; ++m)
                    s -= C[std::size_t(i) * n + m] * Y[std::size_t(m) * (p + 1) + c];
                Y[std::size_t(i) * (p + 1) + c] = s / C[std::size_t(i) * n + i];
            }
            for (int i = n - 1; i >= 0; --i) {
                double s = Y[std::size_t(i) * (p + 1) + c];
                for (int m = i + 1; m < n; ++m)
                    s -= C[std::size_t(m) * n + i] * Y[std::size_t(m) * (p + 1) + c];
                Y[std::size_t(i) * (p + 1) + c] = s / C[std::size_t(i) * n + i];
            }
        }
        // 1'W1, 1'WX, X'WX (diagonal) give a, MSE and MSE0.
        double sumW = 0, traceC = 0;
        std::vector<double> oneWX(std::size_t(p), 0.0), diag(std::size_t(p), 0.0);
        for (int i = 0; i < n; ++i) {
            sumW += Y[std::size_t(i) * (p + 1)];
            traceC += depth[std::size_t(i)];
            for (int v = 0; v < p; ++v) {
                oneWX[std::size_t(v)] += Y[std::size_t(i) * (p + 1) + v + 1];
                diag[std::size_t(v)] += tips.row(i)[v] * Y[std::size_t(i) * (p + 1) + v + 1];
            }
        }
        double mse = 0, mse0 = 0;
        for (int v = 0; v < p; ++v) {
            const double a = oneWX[std::size_t(v)] / sumW;
            mse += diag[std::size_t(v)] - a * oneWX[std::size_t(v)];
            for (int i = 0; i < n; ++i)
                mse0 += (tips.row(i)[v] - a) * (tips.row(i)[v] - a);
        }
        benchmark::DoNotOptimize((mse0 / mse) / ((traceC - n / sumW) / (n - 1)));
    }
}

} // namespace

BENCHMARK(BM_KmultPermutations)
    ->Args({5000, 999})
    ->Args({100000, 99})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ShapeModelPermutations)
    ->Args({5000, 999})
    ->Args({100000, 999})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FitVariancesBranches)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// state.range(0) tips x 20 landmarks: the GLS fit, the rate matrix, its eigenvectors, the scores.
void BM_PhylogeneticPca(benchmark::State& state) {
    const int n = int(state.range(0));
    const PhyloTree tree = RandomTree(n, 5);
    const TipData tips = RandomShapes(n, 20, 6);
    for (auto _ : state) {
        const ShapePca pca = PhylogeneticPca(tree, tips);
        benchmark::DoNotOptimize(pca.scores.data());
    }
}
BENCHMARK(BM_PhylogeneticPca)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Rates of three groups: state.range(0) tips x 20 landmarks (40 coordinates), the symmetric root
// C^-1/2 included, then state.range(1) permutations of the tips' squared distances.
void BM_GroupRates(benchmark::State& state) {
    const int n = int(state.range(0));
    const PhyloTree tree = RandomTree(n, 7);
    const TipData tips = RandomShapes(n, 20, 8);
    std::vector<std::string> groups;
    for (int i = 0; i < n; ++i)
        groups.push_back(i % 3 == 0 ? "Arboreal" : i % 3 == 1 ? "Burrowing" : "Climbing");
    for (auto _ : state)
        benchmark::DoNotOptimize(TestGroupRates(tree, tips, groups, int(state.range(1)), 3).P);
}
BENCHMARK(BM_GroupRates)
    ->Args({5000, 999})
    ->Args({100000, 0})
    ->Args({100000, 999})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Two blocks of 10 landmarks each on the tree, 999 permutations: state.range(0) tips.
void BM_TwoBlockPls(benchmark::State& state) {
    const int n = int(state.range(0));
    const PhyloTree tree = RandomTree(n, 9);
    const TipData tips = RandomShapes(n, 20, 10);
    LandmarkBlocks blocks(2);
    for (int l = 1; l <= 20; ++l)
        blocks[std::size_t(l > 10)].push_back(l);
    for (auto _ : state)
        benchmark::DoNotOptimize(TestTwoBlockPls(tips, blocks, &tree, 999, 5).P);
}
BENCHMARK(BM_TwoBlockPls)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_DenseKmult)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
