// Reading a binary PLY surface of 1,000,000 triangles: a 1001 x 501 grid of vertices, two
// triangles per cell, written once to a temporary file.
#include "io/PlyReader.h"
#include "io/PlyWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 500;
constexpr size_t kTriangles = 2 * size_t(kColumns) * kRows;

TSurfaceMesh Grid() {
    TSurfaceMesh m;
    m.encoding = TMeshEncoding::PlyBinaryLittleEndian;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c)
            m.vertices.push_back({double(c), double(r), std::sin(0.01 * c) * std::cos(0.02 * r)});
    auto at = [](int r, int c) { return r * (kColumns + 1) + c; };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            m.triangles.push_back({at(r, c), at(r, c + 1), at(r + 1, c + 1)});
            m.triangles.push_back({at(r, c), at(r + 1, c + 1), at(r + 1, c)});
        }
    return m;
}

// The folder holding the generated file, removed at exit.
struct BenchFile {
    std::filesystem::path dir;
    std::string path;
    BenchFile() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("arbolin-bench-surface-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        path = (dir / "grid.ply").string();
        WritePlyFile(path, Grid());
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::string& File() {
    static BenchFile file;
    return file.path;
}

void BM_ReadBinaryPly(benchmark::State& state) {
    const std::string& path = File();
    for (auto _ : state) {
        const TSurfaceMesh m = ReadPlyFile(path);
        if (m.triangles.size() != kTriangles) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadBinaryPly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
