#pragma once
#include <string>

struct Morphospace;

// The CSV files of a morphospace, values as "%e" with the current decimal character and its
// list separator; each name must end in .csv (an ElmkException otherwise, before any file is
// created).
// component,eigenvalue,percent,cumulative: one line per component kept.
void WritePcaEigen(const std::string& path, const Morphospace& m);
// label,PC1,PC2,...: the OTUs' scores, then the HTUs' ("HTU 1", ...).
void WritePcaScores(const std::string& path, const Morphospace& m);
// variable,PC1,PC2,...: one line per coordinate, 1X, 1Y, 2X, ...
void WritePcaLoadings(const std::string& path, const Morphospace& m);
