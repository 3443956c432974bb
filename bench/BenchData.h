#pragma once
#include "core/Tmatrix.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Generated data for the benchmarks, the same in every run.

// A small fixed generator of numbers in [-0.5, 0.5), so every run sees the same data.
struct Lcg {
    std::uint32_t v;
    double next() {
        v = v * 1664525u + 1013904223u;
        return double(v >> 8) / double(1u << 24) - 0.5;
    }
};

// A coalescent-like random tree of n tips (OTUs 1 .. n) as a Nexus file text: random pairs of
// lineages join at exponential waiting times; every branch is then stretched by a random factor
// in [0.5, 1.5], so that the tree is additive rather than ultrametric.
std::string CoalescentNexus(int n, unsigned seed);

// The same kind of tree as a VNX tree matrix of type 6 in the order form: the tips in the order
// of the drawn tree, each with the distance from the root of its junction with the next.
std::string CoalescentTreeMatrix(int n, unsigned seed);

// An LMK file of nSpecimens configurations of nLM landmarks: a spiral, each specimen turned,
// scaled, moved and perturbed.
std::string LandmarkText(int nSpecimens, int nLM, unsigned seed);

// An nRows x nCols matrix of values uniform in (-1, 1).
Tmatrix RandomMatrix(int nRows, int nCols, unsigned seed);

// A fresh temporary folder, removed with its files when the object goes.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    // Writes the text into the folder and returns the file's path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path dir_;
};

// The largest resident memory of the process so far, in MB (the peak of a whole run when each
// benchmark runs in its own process).
double PeakMemoryMB();
