#pragma once
#include "core/Tmatrix.h"

#include <memory>

// Matrix products. An empty result reference is created (Rectangular, with the comment named
// below); an existing result is written into and must be large enough.

void MatMult(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C);   // "A*B=C"
void MatMultBt(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C); // "A*Bt=C"
void MatAtA(const Tmatrix& A, std::unique_ptr<Tmatrix>& C);                      // "At*A=C"
void MatAAt(const Tmatrix& A, std::unique_ptr<Tmatrix>& C);                      // "A*At=C"
void MatABAt(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C);   // "A*B*At=C"
// C := A (x) B, "kron(A,B)"; an existing C must have exactly the product's size.
void MatKron(const Tmatrix& A, const Tmatrix& B, std::unique_ptr<Tmatrix>& C);
