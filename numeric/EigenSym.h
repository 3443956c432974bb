#pragma once
#include "core/Tmatrix.h"
#include "core/Vectors.h"

// Eigen decomposition of the leading n x n block of the symmetric matrix A (A unchanged):
// d[1..n] := eigenvalues in non-increasing order, column i of E := the unit eigenvector of d[i].
void EigenSym(int n, const Tmatrix& A, Tmatrix& E, TVect& d);

// Householder reduction of the symmetric a to tridiagonal form: d := diagonal, e := sub-diagonal
// (e[1] = 0), a := the orthogonal matrix Q of the reduction.
void Tridiagonalize(Tmatrix& a, int n, TVect& d, TVect& e);

// QL with implicit shifts on the tridiagonal matrix (d, sub-diagonal e[2..n]): d := eigenvalues
// (unsorted), z := z times the eigenvectors. Gives up after 30 iterations on one eigenvalue with a
// line on standard error, leaving the rest as it stands.
void TridiagQL(TVect& d, TVect& e, int n, Tmatrix& z);
