#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"

#include <memory>

// Principal warps of the consensus C and the partial-warp scores of every aligned specimen
// (plus the uniform component unless UniformMethod is 0). Creates LMatrix (LU factors of L),
// LInverse, PrincipalWarps, BendingEnergies and WeightMatrix; fills UniformBasis. On an error the
// message goes to the warning box, LMatrix, LInverse, PrincipalWarps and WeightMatrix are
// released, and the result is false.
bool PartialWarps(const TdataList& AlignedList, const TSpecimen& C,
                  std::unique_ptr<Tmatrix>& LMatrix, std::unique_ptr<Tmatrix>& LInverse,
                  std::unique_ptr<Tmatrix>& WeightMatrix, std::unique_ptr<Tmatrix>& PrincipalWarps,
                  std::unique_ptr<TVect>& BendingEnergies, std::unique_ptr<Tmatrix>& UniformBasis,
                  const AddProc& Report, int UniformMethod, bool showProgress = true);
