#pragma once
#include "core/Tmatrix.h"
#include "core/Vectors.h"

#include <memory>

// Singular value decomposition A = U.diag(w).V' of the leading m x n block of a (Golub-Reinsch).
// a := U; w (n, created when empty) := the singular values in non-increasing order, never
// negative; V (n x n, created as "Right" when empty) := the right singular vectors. When sorting
// is needed, a and V are replaced by new matrices (see SortSVD).
// Without nullSpace, a wide matrix (m < n) leaves out the right vectors of its n - m - 1 trailing
// zero singular values (the most work, when n is much larger than m): those columns of V are
// unit vectors, and every other column is the same as with them.
void SVD(std::unique_ptr<Tmatrix>& a, int m, int n, std::unique_ptr<TVect>& w,
         std::unique_ptr<Tmatrix>& V, bool nullSpace = true);

// Puts the singular values in non-increasing order: unless they are already, a and V are
// replaced by new matrices "Left - sorted" (m x n) and "Right - sorted" (n x n) whose columns
// follow the sorted values.
void SortSVD(std::unique_ptr<Tmatrix>& a, int m, int n, TVect& w, std::unique_ptr<Tmatrix>& V);
