#pragma once
#include "shape/PrincipalWarpsK.h"

#include <vector>

// The uniform (affine) component of shape variation of n aligned configurations of p landmarks
// in k dimensions (rows of p * k values, landmark-major) about their consensus. Of the k² linear
// maps, the k(k - 1)/2 rotations and the scaling are not shape changes, which leaves
// k(k + 1)/2 - 1 uniform dimensions: 2 in 2-D, 5 in 3-D. With the partial warps they span the
// tangent space at the consensus (k p - k - 1 - k(k - 1)/2 dimensions).

int UniformDimensionK(int k);

struct TUniformK {
    int count = 0;              // UniformDimensionK(k)
    std::vector<double> basis;  // (p k) x count, row-major, rows landmark-major: the unit fields
    std::vector<double> scores; // n x count: the specimens' scores on the fields
};

// method (the codes of AnalysisSettings::UniformMethod):
//  2  Bookstein (1996): the two analytic fields of a reference in principal axes; 2-D only.
//  3  complement: the deviations from the consensus with the partial warps swept out, whose
//     leading right singular vectors are the fields (Rohlf & Bookstein 2003).
//  4  regression: the deviations regressed on the consensus coordinates, then the same SVD.
// The scores of the SVD methods are U w of the leading singular values, in their order.
TUniformK UniformComponentK(int method, const std::vector<double>& aligned, int n,
                            const std::vector<double>& consensus, const TPrincipalWarpsK& warps);
