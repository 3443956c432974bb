// Consensus plus partial warps on generated landmark data, and the two decompositions.
#include "BenchData.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "numeric/EigenSym.h"
#include "numeric/SVD.h"
#include "shape/PartialWarps.h"
#include "shape/Superimposition.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// N specimens of n landmarks: a jittered spiral, each specimen turned, scaled, shifted and
// perturbed.
std::unique_ptr<TdataList> makeData(int N, int n) {
    Lcg g{12345};
    std::vector<Tcoords> base(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 0.37 * i;
        const double r = 1.0 + 0.02 * i;
        base[size_t(i)] = {r * std::cos(t) + 0.1 * g.next(), r * std::sin(t) + 0.1 * g.next()};
    }
    auto list = std::make_unique<TdataList>();
    for (int s = 0; s < N; ++s) {
        auto sp = std::make_unique<TSpecimen>(n, 2);
        const double a = 6.0 * g.next(), k = 1.0 + 0.5 * g.next();
        const double dx = 10.0 * g.next(), dy = 10.0 * g.next();
        for (int i = 0; i < n; ++i) {
            const double x = base[size_t(i)].x + 0.05 * g.next();
            const double y = base[size_t(i)].y + 0.05 * g.next();
            sp->PutXY(i + 1, {dx + k * (std::cos(a) * x - std::sin(a) * y),
                              dy + k * (std::sin(a) * x + std::cos(a) * y)});
        }
        sp->Centroids();
        sp->MinMax();
        list->Add(std::move(sp));
    }
    return list;
}

void BM_ConsensusAndPartialWarps(benchmark::State& state) {
    const int N = int(state.range(0)), n = int(state.range(1));
    const auto data = makeData(N, n);
    AnalysisSettings settings;
    settings.ShowProgress = false;
    for (auto _ : state) {
        std::unique_ptr<TdataList> work;
        data->CopyTo(work);
        std::unique_ptr<TSpecimen> ref;
        std::unique_ptr<TdataList> aligned;
        std::unique_ptr<Tmatrix> rot, L, Li, W, E, U;
        std::unique_ptr<TVect> be;
        TConsensusExtent ext{};
        GPAConsensus({}, ref, *work, aligned, ext, settings, rot);
        if (!PartialWarps(*aligned, *ref, L, Li, W, E, be, U, {}, settings.UniformMethod, false))
            state.SkipWithError("partial warps failed");
        benchmark::DoNotOptimize(W->Getij(1, 1));
    }
}
BENCHMARK(BM_ConsensusAndPartialWarps)
    ->Args({1000, 100})
    ->Args({200, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

std::unique_ptr<Tmatrix> randomMatrix(int n, bool symmetric) {
    Lcg g{777};
    auto m = std::make_unique<Tmatrix>("random", Tkind::Rectangular, n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = symmetric ? i : 1; j <= n; ++j) {
            const double v = g.next();
            m->Putij(i, j, v);
            if (symmetric) m->Putij(j, i, v);
        }
    return m;
}

void BM_EigenSym(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto A = randomMatrix(n, true);
    Tmatrix E("E", Tkind::Rectangular, n, n);
    TVect d(n);
    for (auto _ : state) {
        EigenSym(n, *A, E, d);
        benchmark::DoNotOptimize(d.geti(1));
    }
}
BENCHMARK(BM_EigenSym)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_SVD(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto A = randomMatrix(n, false);
    for (auto _ : state) {
        std::unique_ptr<Tmatrix> a;
        A->CopyTo(a);
        std::unique_ptr<TVect> w;
        std::unique_ptr<Tmatrix> V;
        SVD(a, n, n, w, V);
        benchmark::DoNotOptimize(w->geti(1));
    }
}
BENCHMARK(BM_SVD)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
