#pragma once
#include "core/Tmatrix.h"

#include <memory>

// S := I - A (A'A)^-1 A' for a p x q matrix A with p >= q: the projection onto the orthogonal
// complement of A's column space ("sweep matrix"). An existing S must be p x p.
void MatSweep(const Tmatrix& A, std::unique_ptr<Tmatrix>& S);
