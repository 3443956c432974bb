#include "comparative/TreeInverseRoot.h"

#include "comparative/PruningPlan.h"
#include "comparative/ShiftedTreeSolve.h"
#include "comparative/TreeGls.h"
#include "numeric/JacobiElliptic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// An upper bound on the largest eigenvalue of C^-1. v'C^-1 v is the sum of p_c (x_c - x_u)²
// over the branches plus x_root² / rootVariance, every x a weighted mean of v, so no x is
// beyond max |v_i| <= |v|: v'C^-1 v <= (4 sum p_c + 1 / rootVariance) |v|².
double InversePrecisionBound(const PruningPlan& plan) {
    double sum = 0;
    for (double p : plan.precision)
        sum += p;
    return 4 * sum + 1 / plan.rootVariance;
}

// The points for `tolerance`: the rule's error bound solved for N, with two points to spare.
int PointsFor(double tolerance, double spread) {
    const double digits = -std::log(tolerance);
    const double pi2 = std::numbers::pi * std::numbers::pi;
    return std::max(2, int(std::ceil(digits * (std::log(spread) + 6) / (2 * pi2))) + 2);
}

} // namespace

TreeInverseRoot MakeTreeInverseRoot(const PhyloTree& tree, double tolerance) {
    const PruningPlan plan = MakePruningPlan(tree);
    const double m = 1 / InversePrecisionBound(plan); // eigenvalues of C
    const double M = std::max(TraceOfC(tree), m);
    const double q = m / M; // 1 - the parameter of the elliptic functions
    const double K = CompleteEllipticK(q), kc = std::sqrt(q);
    const int N = PointsFor(tolerance, M / m);
    const double scale = 2 * K * std::sqrt(m) / (std::numbers::pi * N);
    TreeInverseRoot rule;
    for (int j = 0; j < N; ++j) {
        const double y = (j + 0.5) * K / N;
        // Beyond K / 2 the functions are taken at K - y (sn(K - z) = cd(z), cn(K - z) =
        // kc sd(z), dn(K - z) = kc nd(z)), where cn, small, keeps its relative precision.
        const bool near = y <= K / 2;
        const JacobiValues v = JacobiElliptic(near ? y : K - y, q);
        const double sn2 = v.sn * v.sn, cn2 = v.cn * v.cn;
        rule.shifts.push_back(near ? m * sn2 / cn2 : M * cn2 / sn2);
        rule.weights.push_back(scale * (near ? v.dn / cn2 : v.dn / (kc * sn2)));
    }
    return rule;
}

std::vector<double> ApplyTreeInverseRoot(const PhyloTree& tree, const TreeInverseRoot& rule,
                                         const std::vector<double>& V, int width) {
    ShiftedTreeSolve solve(tree, V, width);
    for (std::size_t k = 0; k < rule.shifts.size(); ++k)
        solve.addSolution(rule.shifts[k], rule.weights[k]);
    return solve.sum();
}
