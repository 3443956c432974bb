#pragma once
#include <vector>

// The program's decompositions (SVD, symmetric eigen) over plain row-major arrays, for callers
// that keep their matrices as std::vector<double>.

// A = U diag(w) V' of an m x n matrix A.
struct TSvd {
    std::vector<double> u; // m x n, row-major
    std::vector<double> w; // n singular values, non-increasing, never negative
    std::vector<double> v; // n x n, row-major: column j is the right vector of w[j]
};
TSvd SvdOf(const std::vector<double>& A, int m, int n);

// A = E diag(values) E' of a symmetric n x n matrix A.
struct TEigen {
    std::vector<double> values;  // n eigenvalues, non-increasing
    std::vector<double> vectors; // n x n, row-major: column j is the unit vector of values[j]
};
TEigen EigenOf(const std::vector<double>& A, int n);
