#pragma once
#include "core/Specimen.h"
#include "core/TextReader.h"

#include <memory>
#include <string>

// Reads landmark data from a VNX matrix: one specimen per row, x1 y1 (z1) x2 y2 ... per row, the
// row labels as IDs (a label holding a full stop is also the image file name); a row without a
// label is named by its number p (RowPlaceLabel).
//
// Data mode: every row is appended to `list` (created when empty); on an error the specimens
// already appended stay there for the caller to discard.
bool ReadVnxLandmarks(TextReader& f, std::unique_ptr<TdataList>& list);
// Single mode: the first row only. Returns false when the matrix has no row.
bool ReadVnxLandmarks(TextReader& f, std::unique_ptr<TSpecimen>& specimen);

// The ID the reader gives row p (from 1) when the matrix has no label for it: the row's place,
// written as this program has always written it, so that older result files match.
std::string RowPlaceLabel(int p);
