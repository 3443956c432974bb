#pragma once
#include "core/TextReader.h"

#include <vector>

// A table of sliding semilandmarks: rows "before,slide,after" of point numbers from 1, separated
// by ',', ';', a tab or blanks, with or without a header row (a first row that is not three
// numbers).
struct TSliderRow {
    int before = 0, slide = 0, after = 0;
    int line = 0;
};

// Raises ElmkException for a row that is not three point numbers, a table without rows, a
// point that slides twice, a slider whose neighbours include itself.
std::vector<TSliderRow> ReadSliderTable(TextReader& f);

// Raises ElmkException naming the line of the first slider with a point above nPoints.
void CheckSliderPoints(const std::vector<TSliderRow>& rows, int nPoints);
