#pragma once
#include <vector>

// Sliding semilandmarks of configurations of p points in k dimensions (row-major p x k).

// A semilandmark slides along the line through its neighbours (0-based point numbers).
struct TSlider {
    int before = 0, slide = 0, after = 0;
};

enum class SlideCriterion { BendingEnergy, Procrustes };

// The curve each semilandmark belongs to, as the segments between neighbours of the sliders
// linked to it: a slid point is put back on the nearest point of these segments, taken from the
// configuration as digitized.
struct TSlideCurves {
    std::vector<std::vector<std::pair<int, int>>> segments; // per slider
};
TSlideCurves SlideCurves(const std::vector<TSlider>& sliders);

// One slide of the target Y: each semilandmark moves along its tangent (the direction from
// `before` to `after` in Y) by the amounts that minimise, all at once, the bending energy of the
// spline from `source` to Y (bendingMatrix: its p x p bending energy matrix), or each its own
// squared distance to the point of `source` (fitted onto Y). Then each slid point goes to the
// nearest point of its curve in `digitized`. Fixed points are not touched.
void SlideStep(std::vector<double>& Y, const std::vector<double>& digitized,
               const std::vector<double>& source, const std::vector<double>* bendingMatrix, int p,
               int k, const std::vector<TSlider>& sliders, const TSlideCurves& curves,
               SlideCriterion criterion);

// The bending energy of the spline from the source to Y: the sum over coordinates of Y_d' B Y_d.
double BendingEnergy(const std::vector<double>& Y, const std::vector<double>& bendingMatrix, int p,
                     int k);

// How a run of sliding ended: the rounds done, and the change of the Procrustes sum of squares
// in the last one.
struct TSlideRun {
    int rounds = 0;
    double change = 0;
    bool converged = false; // the change fell below the tolerance
};

// Slides the semilandmarks of n configurations (rows of p * k, as digitized) in rounds: each
// round slides every configuration against the Procrustes consensus, then superimposes them
// again. The rounds stop when the Procrustes sum of squares (ProcrustesSumOfSquares) changes by
// less than `tolerance` from the round before (the first round compares it with the
// superimposition of the configurations as digitized), or after `maxRounds` rounds. One round is
// always done.
TSlideRun SlideSemilandmarks(std::vector<double>& rows, int n, int p, int k,
                             const std::vector<TSlider>& sliders, SlideCriterion criterion,
                             double tolerance = 1e-4, int maxRounds = 20);
