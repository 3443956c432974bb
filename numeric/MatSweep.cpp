/*
 * Inverts A'A, expands A.Ti.A' straight into S, then turns S in place into the identity minus that
 * product.
 */
#include "numeric/MatSweep.h"

#include "core/ElmkException.h"
#include "numeric/LUDecomp.h"
#include "numeric/MatProducts.h"

void MatSweep(const Tmatrix& A, std::unique_ptr<Tmatrix>& S) {
    const int p = A.nRows();
    // With fewer rows than columns A'A is singular and has no inverse.
    if (p < A.nCols()) throw ElmkException("Matrix wrong size (sweep A).");
    if (S && (S->nRows() != p || S->nCols() != p))
        throw ElmkException("Result matrix wrong size (sweep A).");
    std::unique_ptr<Tmatrix> T;
    std::unique_ptr<Tmatrix> Ti;
    MatAtA(A, T);
    MatInverse(*T, Ti);
    if (!S) S = std::make_unique<Tmatrix>("sweep matrix", Tkind::Rectangular, p, p);
    MatABAt(A, *Ti, S); // the hat matrix H
    Tmatrix& s = *S;
    for (int j = 1; j <= p; ++j) {
        for (int b = 1; b < j; ++b) {
            // The lower element is negated once, then mirrored; negating both halves separately
            // could leave them unequal.
            s.at(j, b) = -s.at(j, b);
            s.at(b, j) = s.at(j, b);
        }
        s.at(j, j) = 1.0 - s.at(j, j);
    }
}
