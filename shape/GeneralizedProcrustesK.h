#pragma once
#include "shape/ProcrustesK.h"

#include <vector>

// Generalized Procrustes analysis of n configurations of p landmarks in k dimensions (k = 2 or
// 3), given as n rows of p * k values, landmark-major (x1, y1, z1, x2, ...). The passes, the
// scaling and the projections are those of the two-dimensional superimposition.

struct TGpaOptionsK {
    int ScaleMethod = 1;      // 0 cos(rho), 1 unit centroid size, 2 none (as cos(rho))
    int ProjectionMethod = 0; // 0 orthogonal, 1 stereographic, 2 none
    bool PCAAlign = false;    // align the consensus to its principal axes before every pass
    bool Flip180 = false;     // turn the result by 180 degrees about FlipAxis
    TAxis FlipAxis = TAxis::Z;
    double tolerance = 1e-7; // on the sum of squared changes of the consensus in one pass
    int maxPasses = 16;
};

struct TGpaK {
    std::vector<double> aligned;   // n rows of p * k: the configurations fitted, then projected
    std::vector<double> consensus; // p x k, centred, unit centroid size
    // k x k: the rotation of the frame (the last principal-axes alignment, then the half turn);
    // empty when the frame was not turned.
    std::vector<double> rotation;
    std::vector<double> changes; // the change of the consensus in each pass
};

// The configurations are normalized (centred, unit size); the first one starts the consensus.
// Each pass fits every configuration onto the consensus (ProcrustesFitK), rescales it to unit
// size when ScaleMethod is 1 (otherwise it keeps the scale of the fit, cos rho), and takes the
// normalized mean as the next consensus, until the change is below the tolerance or after
// maxPasses passes. Then the half turn and the projection into the tangent space at the
// consensus.
TGpaK GeneralizedProcrustesK(const std::vector<double>& rows, int n, int p, int k,
                             const TGpaOptionsK& options);

// Projections of n aligned configurations (rows of p * k) into the tangent space at the
// unit-size consensus T, in place.
void ProjectOrthogonalK(std::vector<double>& rows, int n, const std::vector<double>& T);
void ProjectStereographicK(std::vector<double>& rows, int n, const std::vector<double>& T);
