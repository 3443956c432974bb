/*
 * Superimposes normalized shapes on a consensus that is recomputed after each pass, then
 * optionally turns and projects the result. Each pass refits the same normalized shapes rather
 * than the rows aligned before, so rounding and scaling do not build up from pass to pass. The
 * consensus carries the state between passes, while `aligned` is overwritten by each one.
 */
#include "shape/GeneralizedProcrustesK.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::vector<double> Row(const std::vector<double>& rows, int r, size_t w) {
    return {rows.begin() + long(size_t(r) * w), rows.begin() + long(size_t(r + 1) * w)};
}

// The row width is taken from v, and `rows` is not grown: it must already have its full size, and
// each v the same length.
void PutRow(std::vector<double>& rows, int r, const std::vector<double>& v) {
    std::copy(v.begin(), v.end(), rows.begin() + long(size_t(r) * v.size()));
}

double SquaredDifferenceK(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t v = 0; v < a.size(); ++v)
        s += (a[v] - b[v]) * (a[v] - b[v]);
    return s;
}

// One pass: every shape fitted onto C into `aligned`; returns their normalized mean.
std::vector<double> Pass(const std::vector<std::vector<double>>& shapes,
                         const std::vector<double>& C, int p, int k, int ScaleMethod,
                         std::vector<double>& aligned) {
    std::vector<double> sum(size_t(p * k), 0.0);
    for (size_t r = 0; r < shapes.size(); ++r) {
        const std::vector<double> fit = FitOntoK(shapes[r], C, p, k);
        // Methods 0 and 2 share the second branch, which centres the fit but keeps its scale.
        const std::vector<double> a =
            ScaleMethod == 1 ? NormalizedK(fit, p, k) : CentredK(fit, p, k);
        PutRow(aligned, int(r), a);
        for (size_t v = 0; v < sum.size(); ++v)
            sum[v] += a[v];
    }
    // The sum serves as the mean: the two differ only by the factor 1/n, which scaling to unit
    // size removes.
    return NormalizedK(sum, p, k);
}

// Consensus and aligned rows get the same turn, so the distances between them stay as they were.
// The rows of an earlier rotation are turned like points, which appends the half turn to it.
void TurnHalfway(TGpaK& g, int k, TAxis axis) {
    const std::vector<double> H = HalfTurnK(axis, k);
    g.consensus = RotatedK(g.consensus, H, k);
    g.aligned = RotatedK(g.aligned, H, k);
    g.rotation = g.rotation.empty() ? H : RotatedK(g.rotation, H, k);
}

void Project(TGpaK& g, int n, int method) {
    if (method == 0)
        ProjectOrthogonalK(g.aligned, n, g.consensus);
    else if (method == 1)
        ProjectStereographicK(g.aligned, n, g.consensus);
}

} // namespace

TGpaK GeneralizedProcrustesK(const std::vector<double>& rows, int n, int p, int k,
                             const TGpaOptionsK& options) {
    if (n < 1) throw ElmkException("Need at least two specimens");
    const size_t w = size_t(p) * size_t(k);
    if (rows.size() != size_t(n) * w)
        throw ElmkException("The configurations do not hold " + std::to_string(p) +
                            " landmarks of " + std::to_string(k) + " coordinates each");
    std::vector<std::vector<double>> shapes;
    for (int r = 0; r < n; ++r)
        shapes.push_back(NormalizedK(Row(rows, r, w), p, k));
    TGpaK g;
    g.consensus = shapes.front();
    g.aligned.assign(size_t(n) * w, 0.0);
    for (int pass = 1;; ++pass) {
        // Each pass replaces g.rotation instead of composing it, so only the last alignment
        // remains.
        if (options.PCAAlign) {
            TPrincipalAxesK axes = PrincipalAxesK(g.consensus, p, k);
            g.consensus = std::move(axes.config);
            g.rotation = std::move(axes.rotation);
        }
        std::vector<double> next = Pass(shapes, g.consensus, p, k, options.ScaleMethod, g.aligned);
        // Measured against the consensus after its axis alignment, so that this turn does not
        // itself count as a change. `next` must be read here, before it is moved from.
        g.changes.push_back(SquaredDifferenceK(next, g.consensus));
        g.consensus = std::move(next);
        // The test comes after the work, so at least one pass runs whatever maxPasses is.
        if (g.changes.back() < options.tolerance || pass >= options.maxPasses) break;
    }
    if (options.Flip180) TurnHalfway(g, k, options.FlipAxis);
    Project(g, n, options.ProjectionMethod);
    return g;
}

// Replaces the part of a row along T by T itself. As T has unit size, the product of the result
// with T is s + 1 - s = 1. With T = (0.6, 0.8) and x = (1, 0), s is 0.6 and x becomes (1.24,
// 0.32).
void ProjectOrthogonalK(std::vector<double>& rows, int n, const std::vector<double>& T) {
    const size_t w = T.size();
    for (int r = 0; r < n; ++r) {
        double* x = rows.data() + size_t(r) * w;
        double s = 0;
        for (size_t v = 0; v < w; ++v)
            s += x[v] * T[v];
        for (size_t v = 0; v < w; ++v)
            x[v] = x[v] + T[v] - s * T[v];
    }
}

void ProjectStereographicK(std::vector<double>& rows, int n, const std::vector<double>& T) {
    const size_t w = T.size();
    for (int r = 0; r < n; ++r) {
        double* x = rows.data() + size_t(r) * w;
        double ss = 0;
        for (size_t v = 0; v < w; ++v)
            ss += (x[v] - T[v]) * (x[v] - T[v]);
        // Rounding can put half the chord a hair above 1; arcsin is then taken at 1.
        const double half = std::min(std::sqrt(ss) / 2.0, 1.0);
        // For unit-size rows, half the chord is the sine of half the angle to T, so c is the
        // cosine of the whole angle. A chord of 1 gives half = 0.5 and c = 0.5, and the row is
        // doubled to reach the tangent plane.
        const double c = std::cos(2.0 * std::asin(half));
        // Dividing by such a cosine would fail or reverse the row, so it stays unprojected.
        if (c <= 0.0) continue;
        for (size_t v = 0; v < w; ++v)
            x[v] /= c;
    }
}
