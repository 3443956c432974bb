#pragma once
#include "core/Coords.h"
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "plot/layout/VisGeometry.h"

#include <array>
#include <vector>

// How a thin-plate spline changes area locally: the log of its Jacobian determinant, below 0
// where the spline shrinks the plane, above 0 where it expands it.

// log det J of the spline W of `base` at (x, y), from central differences `h` apart; minus
// infinity where the spline folds the plane over (det J <= 0).
double LogAreaChange(const TSpecimen& base, const Txy& W, double x, double y, double h);

// One patch of the heat map: the deformed cell as a quadrilateral in pixels (corners in order
// around it) and the log area change at its centre.
struct THeatPatch {
    std::array<Tcoords, 4> corners;
    double logChange = 0;
    bool folded = false; // the spline turns the plane over here: no area change to show
};

// The grid's cells from (xmin, ymin) on, each cut into steps x steps patches, carried by the
// spline onto the scale.
std::vector<THeatPatch> HeatPatches(const TVisScale& scale, const TSpecimen& base, const Txy& W,
                                    double xmin, double ymin, const TGridCounts& counts, int steps);

// The largest |log change| of the patches that are not folded, at least `floor` (so that a
// near-rigid change is not spread over the whole colour scale).
double HeatLimit(const std::vector<THeatPatch>& patches, double floor);
