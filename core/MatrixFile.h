#pragma once
#include "core/MatrixRows.h"

#include <string>

// Writes the matrix as ".VNX", ".M" or ".CSV" by the extension of fileName (the layouts of
// Tmatrix::save), one row at a time: memory stays at one row whatever the size. Any other
// extension raises "Invalid file type: " and the extension before a file is created; a file
// that cannot fit in the free space of its disk is refused before anything is written.
void WriteMatrixFile(const std::string& fileName, const TMatrixRows& m);

// The fewest bytes the file of the matrix can take with that extension.
double LeastMatrixFileSize(const std::string& upperExt, const TMatrixRows& m);

// The type item of a VNX header for the kind, with its blank: "1 ", "2 " or "3 ".
const char* VnxTypeDigit(Tkind kind);
