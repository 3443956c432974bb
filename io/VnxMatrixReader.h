#pragma once
#include "core/TextReader.h"
#include "core/Tmatrix.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A type-1 VNX matrix read as text.
struct TVnxMatrixText {
    int nRows = 0;
    int nCols = 0;
    bool missing = false;                   // a non-zero header flag or a lone decimal character
    std::string missingCode = "9999";       // stands in for every missing value
    std::unique_ptr<TStringList> rowLabels; // block L, or one per row in B and E mode
    std::unique_ptr<TStringList> colLabels;
    int nDims = 2; // the header's DIM= item

    // Value (i, j), 1-based; raises the subscript error outside the matrix.
    std::string_view value(int i, int j) const;

    // Storage: the value texts one after the other; ends[k] is where value k (0-based, row by
    // row) ends.
    std::string text;
    std::vector<size_t> ends;
};

// Reads a type-1 VNX matrix (comment lines, header, label blocks, rows). Raises ElmkException on
// any malformed file; storage grows with the data read, never with the counts announced.
TVnxMatrixText ReadVnxMatrix(TextReader& f);
