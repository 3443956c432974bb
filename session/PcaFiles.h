#pragma once
#include <string>

struct Morphospace;

// The CSV files of a morphospace, laid out as every labelled result table (a header row over an
// empty cell, then rows that start with their label; values as "%e" with the current decimal
// character and its list separator). Each name must end in .csv (an ElmkException otherwise,
// before any file is created).
// PC1, PC2, ...: eigenvalue, percent and cumulative percent of each component kept.
void WritePcaEigen(const std::string& path, const Morphospace& m);
// Columns PC1, PC2, ...: the OTUs' scores, then the HTUs' ("HTU 1", ...).
void WritePcaScores(const std::string& path, const Morphospace& m);
// Columns PC1, PC2, ...: one row per coordinate, 1X, 1Y, 2X, ...
void WritePcaLoadings(const std::string& path, const Morphospace& m);
