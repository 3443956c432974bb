#pragma once
#include "core/Tmatrix.h"
#include "core/Vectors.h"

#include <memory>

// Singular value decomposition A = U.diag(w).V' of the leading m x n block of a (Golub-Reinsch).
// a := U; w (n, created when empty) := the singular values in non-increasing order, never
// negative; V (n x n, created as "Right" when empty) := the right singular vectors. When sorting
// is needed, a and V are replaced by new matrices (see SortSVD).
// Without nullSpace, a wide matrix (m < n) leaves out the right vectors of its n - m - 1 trailing
// zero singular values (the most work, when n is much larger than m): V (created with m + 1
// columns when empty) holds the leading m + 1, the same as with them, and the others sort as
// unit vectors. The singular values and U do not change.
void SVD(std::unique_ptr<Tmatrix>& a, int m, int n, std::unique_ptr<TVect>& w,
         std::unique_ptr<Tmatrix>& V, bool nullSpace = true);

// Puts the singular values in non-increasing order: unless they are already, a and V are
// replaced by new matrices "Left - sorted" (m x n) and "Right - sorted" (n x n, or as many
// columns as V has) whose columns follow the sorted values.
void SortSVD(std::unique_ptr<Tmatrix>& a, int m, int n, TVect& w, std::unique_ptr<Tmatrix>& V);
