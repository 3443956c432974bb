#pragma once
#include "core/TextReader.h"
#include "core/Tmatrix.h"

#include <memory>
#include <string>

// Reads a type-1 VNX matrix of integers with `requiredCols` columns and no missing values into a
// new Rectangular matrix commented `name` + " matrix" (values rounded to the nearest integer;
// label blocks are skipped). Returns false, with no matrix, when the file holds nothing but empty
// and comment lines. On any error `matrix` is left empty.
bool ReadLinkMatrix(TextReader& f, std::unique_ptr<Tmatrix>& matrix, const std::string& name,
                    int requiredCols);
