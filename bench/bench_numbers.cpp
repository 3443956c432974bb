// Number text of the result files: the buffered writer against Format, in bytes per second.
#include "core/NumberFormat.h"
#include "core/TextWriter.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

namespace {

// A stream that counts what it is given and throws it away.
class CountingBuffer : public std::streambuf {
public:
    long long count = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += n;
        return n;
    }
    int_type overflow(int_type c) override {
        ++count;
        return c;
    }
};

const Tmatrix& Values() {
    static const Tmatrix values = [] {
        Tmatrix m = RandomMatrix(1000, 1000, 5);
        m.ScalarMult(1000);
        return m;
    }();
    return values;
}

template <class Write> void Run(benchmark::State& state, Write write) {
    const Tmatrix& v = Values();
    const double* x = v.row(1);
    const size_t n = size_t(v.nRows()) * size_t(v.nCols());
    long long bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        {
            TTextWriter w(out);
            for (size_t k = 0; k < n; ++k)
                write(w, x[k]);
        }
        bytes += sink.count;
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}

// "%e " as in the VNX, M and CSV matrix files.
void BM_WriteScientific(benchmark::State& state) {
    Run(state, [](TTextWriter& w, double x) {
        w.scientific(x);
        w.put(' ');
    });
}

void BM_FormatScientific(benchmark::State& state) {
    Run(state, [](TTextWriter& w, double x) { w.put(Format("%e ", x)); });
}

// " %0.7f" as in the contrast coefficients.
void BM_WriteFixed7(benchmark::State& state) {
    Run(state, [](TTextWriter& w, double x) {
        w.put(' ');
        w.fixed(x / 1000, 7);
    });
}

void BM_FormatFixed7(benchmark::State& state) {
    Run(state, [](TTextWriter& w, double x) { w.put(Format(" %0.7f", x / 1000)); });
}

// The LMK coordinate text, FloatToStrF(x, 7, 5).
void BM_WriteLmkCoordinate(benchmark::State& state) {
    Run(state, [](TTextWriter& w, double x) {
        w.floatToStrF(x, 7, 5);
        w.put(' ');
    });
}

void BM_FloatToStrFLmkCoordinate(benchmark::State& state) {
    Run(state, [](TTextWriter& w, double x) {
        w.put(FloatToStrF(x, 7, 5));
        w.put(' ');
    });
}

} // namespace

BENCHMARK(BM_WriteScientific)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FormatScientific)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteFixed7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FormatFixed7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteLmkCoordinate)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FloatToStrFLmkCoordinate)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
