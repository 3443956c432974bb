#pragma once
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/DenseWork.h"

#include <memory>

// Crout LU decomposition with implicit partial pivoting of the leading n x n block of a, in
// place. index[j] is the row swapped into place j; d is +1 or -1 (parity of the swaps).
// A zero row raises "LUDCMP: Problem in calculation - matrix is singular"; a zero pivot that
// arises during elimination is replaced by 1e-20.
void ludcmp(Tmatrix& a, int n, TiVect& index, double& d);

// Solves a.x = b with the factors of ludcmp; b (n values) is replaced by x.
void lubksb(const Tmatrix& a, int n, const TiVect& index, TVect& b);

// The inverse from the factors of ludcmp: element (i, a) is x(i) of the solution for the a-th unit
// vector, with the very operations lubksb performs on it (the terms lubksb skips are exact
// zeros), but every column at once, so the inner loops run along contiguous rows.
DenseWork LUInverse(const Tmatrix& a, int n, const TiVect& index);

// R := inverse of the square matrix A (created as "<comment>-inverse" when empty).
void MatInverse(const Tmatrix& A, std::unique_ptr<Tmatrix>& R);
