#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"

#include <memory>

// Fills the last two columns (UniX, UniY) of WeightMatrix with the uniform scores of the aligned
// specimens and UniformBasis (2n x 2, created when empty) with the two uniform displacement
// fields (x components in rows 1..n, y components in rows n+1..2n). method: 2 Bookstein (1996),
// 3 complement of the partial warps, 4 regression on the consensus coordinates. Method 3 reduces
// PrincipalWarps to its n - 3 principal warps.
void UniformComponent(int method, const AddProc& Report, const TdataList& AlignedList,
                      const TSpecimen& C, std::unique_ptr<Tmatrix>& PrincipalWarps,
                      Tmatrix& WeightMatrix, std::unique_ptr<Tmatrix>& UniformBasis);

// M (released first) := "Uvec", the 2n x 2 analytic uniform fields of the reference R.
void BuildUniformVectors(const TSpecimen& R, std::unique_ptr<Tmatrix>& M);
