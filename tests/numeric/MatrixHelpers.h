#pragma once
#include "core/Tmatrix.h"

#include <initializer_list>
#include <memory>

// A Rectangular matrix from rows of values.
std::unique_ptr<Tmatrix> MakeMatrix(std::initializer_list<std::initializer_list<double>> rows,
                                    const char* comment = "test");
// A matrix of reproducible pseudo-random values in [-1, 1).
std::unique_ptr<Tmatrix> RandomMatrix(int rows, int cols, unsigned seed);
// Plain triple-loop product, the reference for the optimized routines.
std::unique_ptr<Tmatrix> NaiveProduct(const Tmatrix& A, const Tmatrix& B, bool transposeA = false,
                                      bool transposeB = false);
double MaxAbsDiff(const Tmatrix& A, const Tmatrix& B);
