// Reading and writing a large LMK file: 100,000 specimens of 50 landmarks.
#include "core/TextReader.h"
#include "io/LmkReader.h"
#include "io/SpecimenWriters.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr int kSpecimens = 100000;
constexpr int kLandmarks = 50;

// A temporary folder holding the generated data file, removed at exit.
struct BenchFiles {
    std::filesystem::path dir;
    std::string data;
    BenchFiles() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("arbolin-bench-io-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        data = (dir / "big.lmk").string();
        std::ofstream out(data, std::ios::binary);
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> u(-500.0, 500.0);
        char buf[64];
        for (int p = 0; p < kSpecimens; ++p) {
            out << "LM=" << kLandmarks << '\n';
            for (int i = 0; i < kLandmarks; ++i) {
                std::snprintf(buf, sizeof buf, "%.5f %.5f\n", u(rng), u(rng));
                out << buf;
            }
            out << "ID=specimen" << p << '\n';
        }
    }
    ~BenchFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

void BM_ReadLmk(benchmark::State& state) {
    const std::string& path = Files().data;
    for (auto _ : state) {
        TextReader f(path);
        std::unique_ptr<TdataList> list;
        if (!ReadLmkFile(f, list) || list->Count() != kSpecimens)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long long>(std::filesystem::file_size(path)));
}

void BM_WriteLmk(benchmark::State& state) {
    TextReader f(Files().data);
    std::unique_ptr<TdataList> list;
    ReadLmkFile(f, list);
    const std::string out = (Files().dir / "written.lmk").string();
    for (auto _ : state)
        SaveSpecimens(out, *list);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long long>(std::filesystem::file_size(out)));
}

} // namespace

BENCHMARK(BM_ReadLmk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WriteLmk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
