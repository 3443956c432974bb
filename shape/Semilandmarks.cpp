/*
 * Slides semilandmarks along their curves so that differences in their spacing count less as
 * differences in shape. SlideSemilandmarks alternates between computing a consensus and sliding
 * every configuration against it, until the Procrustes sum of squares settles. Within a slide,
 * tangents are taken first, then the amounts, then the points are moved and put back on the
 * digitized curve. The configurations stay in their own digitized coordinates throughout, which is
 * what lets a slid point be compared with the original segments.
 */
#include "shape/Semilandmarks.h"

#include "core/ElmkException.h"
#include "shape/ConfigFit.h"
#include "shape/DenseSolve.h"
#include "shape/SplineK.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

// Unit tangents (m x k) of the sliders in Y.
std::vector<double> Tangents(const std::vector<double>& Y, int k,
                             const std::vector<TSlider>& sliders) {
    std::vector<double> u(sliders.size() * size_t(k));
    for (size_t a = 0; a < sliders.size(); ++a) {
        double len = 0;
        for (int d = 0; d < k; ++d) {
            // The tangent is the chord between the neighbours, whatever the position of the slider
            // itself: from (0,0) to (3,4) it is (0.6, 0.8).
            const double t =
                Y[size_t(sliders[a].after * k + d)] - Y[size_t(sliders[a].before * k + d)];
            u[a * size_t(k) + size_t(d)] = t;
            len += t * t;
        }
        if (!(len > 0))
            throw ElmkException("A semilandmark's neighbours coincide: its curve has no direction");
        for (int d = 0; d < k; ++d)
            u[a * size_t(k) + size_t(d)] /= std::sqrt(len);
    }
    return u;
}

// Slide amounts that minimise the bending energy: t = -(U'BU)^-1 U'BY.
std::vector<double> BendingSlides(const std::vector<double>& Y, const std::vector<double>& B, int p,
                                  int k, const std::vector<TSlider>& s,
                                  const std::vector<double>& u) {
    // Setting the derivative of the energy to zero for each slider gives one linear system M t =
    // g, since moving one point alters the best slide of the others. M couples sliders a and b by
    // the product of their tangents and their element of B; g is minus the gradient along each
    // tangent. For a single slider with B element 2, tangent (1,0) and row (3,5) of BY, M = 2 and
    // g = -3, so it slides by -1.5.
    const size_t m = s.size(), K = size_t(k), P = size_t(p);
    std::vector<double> M(m * m, 0.0), g(m, 0.0);
    for (size_t a = 0; a < m; ++a) {
        const size_t ia = size_t(s[a].slide);
        for (size_t b = 0; b < m; ++b) {
            double dot = 0;
            for (size_t d = 0; d < K; ++d)
                dot += u[a * K + d] * u[b * K + d];
            M[a * m + b] = dot * B[ia * P + size_t(s[b].slide)];
        }
        for (size_t d = 0; d < K; ++d) {
            double by = 0;
            for (size_t j = 0; j < P; ++j)
                by += B[ia * P + j] * Y[j * K + d];
            g[a] -= u[a * K + d] * by;
        }
    }
    // Too few points for any bending (three in the plane): no slide changes the energy, so
    // none is made.
    double largest = 0, scale = 0;
    for (double v : M)
        largest = std::max(largest, std::fabs(v));
    for (double v : B)
        scale = std::max(scale, std::fabs(v));
    // The threshold is relative to B, so the units of the configuration do not matter. An all-zero
    // B also ends here, before the solver would meet a singular matrix.
    if (!(largest > 1e-12 * scale)) return std::vector<double>(m, 0.0);
    // The solution replaces g, which is then returned as the slide amounts.
    SolveDense(M, int(m), g, 1,
               "The semilandmarks cannot slide: the bending energy does not depend on them "
               "(too few points?)");
    return g;
}

// Slide amounts that bring each point closest to the source's point.
std::vector<double> ProcrustesSlides(const std::vector<double>& Y, const std::vector<double>& C,
                                     int p, int k, const std::vector<TSlider>& s,
                                     const std::vector<double>& u) {
    // The source is fitted onto Y, not the reverse, so that the gaps are measured in Y's own
    // coordinates. Projecting a gap on the unit tangent gives the nearest point on the line: a gap
    // of (3,4) along (1,0) gives a slide of 3. Each slider is independent here, so no system is
    // solved.
    const std::vector<double> fitted = FitOnto(C, Y, p, k);
    std::vector<double> t(s.size(), 0.0);
    for (size_t a = 0; a < s.size(); ++a)
        for (int d = 0; d < k; ++d)
            t[a] += u[a * size_t(k) + size_t(d)] *
                    (fitted[size_t(s[a].slide * k + d)] - Y[size_t(s[a].slide * k + d)]);
    return t;
}

// The nearest point to x on the segments, in place.
void OntoSegments(double* x, const std::vector<double>& P, int k,
                  const std::vector<std::pair<int, int>>& segments) {
    // Starts from x itself, so an empty list of segments leaves the point where it is.
    std::vector<double> best(x, x + k);
    std::vector<double> q(static_cast<size_t>(k));
    double bestD = INFINITY;
    for (const auto& [i, j] : segments) {
        const double* a = &P[size_t(i * k)];
        const double* b = &P[size_t(j * k)];
        double ab2 = 0, t = 0;
        for (int d = 0; d < k; ++d) {
            ab2 += (b[d] - a[d]) * (b[d] - a[d]);
            t += (x[d] - a[d]) * (b[d] - a[d]);
        }
        // Clamping keeps the point within the segment: for (0,0) to (4,0) and x = (5,1), t = 20/16
        // is cut to 1 and the nearest point is (4,0). A segment of zero length counts as its first
        // point, which avoids dividing by zero.
        t = ab2 > 0 ? std::clamp(t / ab2, 0.0, 1.0) : 0.0;
        double dist = 0;
        for (int d = 0; d < k; ++d) {
            q[size_t(d)] = a[d] + t * (b[d] - a[d]);
            dist += (x[d] - q[size_t(d)]) * (x[d] - q[size_t(d)]);
        }
        if (dist < bestD) {
            bestD = dist;
            best = q;
        }
    }
    std::copy(best.begin(), best.end(), x);
}

// The consensus converged far beyond the slides' own precision, so that the slides do not carry
// the superimposition's stopping error.
std::vector<double> TightConsensus(const std::vector<double>& rows, int n, int p, int k) {
    return ProcrustesMean(rows, n, p, k, 1e-20, 200);
}

// One round: every configuration slides against the consensus.
void SlideEach(std::vector<double>& rows, const std::vector<double>& digitized,
               const std::vector<double>& consensus, int n, int p, int k,
               const std::vector<TSlider>& sliders, const TSlideCurves& curves,
               SlideCriterion criterion) {
    const size_t w = size_t(p * k);
    std::vector<double> B;
    // The matrix depends only on the consensus, which is fixed during a round, so one serves all
    // configurations and their order does not matter.
    if (criterion == SlideCriterion::BendingEnergy) B = BendingEnergyMatrix(consensus, p, k);
    for (int r = 0; r < n; ++r) {
        std::vector<double> Y(rows.begin() + long(r * w), rows.begin() + long((r + 1) * w));
        const std::vector<double> original(digitized.begin() + long(r * w),
                                           digitized.begin() + long((r + 1) * w));
        SlideStep(Y, original, consensus, B.empty() ? nullptr : &B, p, k, sliders, curves,
                  criterion);
        std::copy(Y.begin(), Y.end(), rows.begin() + long(r * w));
    }
}

int Find(std::vector<int>& parent, int i) {
    // Finds the representative of a set of linked points, shortening the path on the way so that
    // later searches are quicker.
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

} // namespace

// Points joined by a slider fall into one set, and each set is one curve. Sliders (0,1,2), (1,2,3)
// and (5,6,7) give two curves, the first with segments 0-1, 1-2, 1-2 and 2-3; the repeat does not
// affect the nearest point. Curves that share an end point also become one. Point numbers must not
// be negative, as they index the array directly.
TSlideCurves SlideCurves(const std::vector<TSlider>& sliders) {
    int top = 0;
    for (const TSlider& s : sliders)
        top = std::max({top, s.before, s.slide, s.after});
    std::vector<int> parent(size_t(top + 1));
    std::iota(parent.begin(), parent.end(), 0);
    for (const TSlider& s : sliders) {
        parent[size_t(Find(parent, s.before))] = Find(parent, s.slide);
        parent[size_t(Find(parent, s.after))] = Find(parent, s.slide);
    }
    // Segments are grouped only after all the links are made, since a representative can still
    // change before that.
    std::map<int, std::vector<std::pair<int, int>>> byCurve;
    for (const TSlider& s : sliders) {
        auto& segs = byCurve[Find(parent, s.slide)];
        segs.emplace_back(s.before, s.slide);
        segs.emplace_back(s.slide, s.after);
    }
    TSlideCurves c;
    // One entry per slider in the order of the sliders, because SlideStep pairs them by index.
    for (const TSlider& s : sliders)
        c.segments.push_back(byCurve[Find(parent, s.slide)]);
    return c;
}

double BendingEnergy(const std::vector<double>& Y, const std::vector<double>& B, int p, int k) {
    double e = 0;
    for (int d = 0; d < k; ++d)
        for (int i = 0; i < p; ++i) {
            double row = 0;
            for (int j = 0; j < p; ++j)
                row += B[size_t(i * p + j)] * Y[size_t(j * k + d)];
            e += Y[size_t(i * k + d)] * row;
        }
    return e;
}

void SlideStep(std::vector<double>& Y, const std::vector<double>& digitized,
               const std::vector<double>& source, const std::vector<double>* B, int p, int k,
               const std::vector<TSlider>& sliders, const TSlideCurves& curves,
               SlideCriterion criterion) {
    if (sliders.empty()) return;
    const std::vector<double> u = Tangents(Y, k, sliders);
    // B must not be null for the bending energy criterion; the Procrustes criterion does not read
    // it.
    const std::vector<double> t = criterion == SlideCriterion::BendingEnergy
                                      ? BendingSlides(Y, *B, p, k, sliders, u)
                                      : ProcrustesSlides(Y, source, p, k, sliders, u);
    for (size_t a = 0; a < sliders.size(); ++a)
        for (int d = 0; d < k; ++d)
            Y[size_t(sliders[a].slide * k + d)] += t[a] * u[a * size_t(k) + size_t(d)];
    // All points have moved before the first is put back. The segments come from the digitized
    // configuration, not from Y, so repeated rounds do not wear the curve away.
    for (size_t a = 0; a < sliders.size(); ++a)
        OntoSegments(&Y[size_t(sliders[a].slide * k)], digitized, k, curves.segments[a]);
}

TSlideRun SlideSemilandmarks(std::vector<double>& rows, int n, int p, int k,
                             const std::vector<TSlider>& sliders, SlideCriterion criterion,
                             double tolerance, int maxRounds) {
    // Copied before the first slide, because rows is overwritten in every round.
    const std::vector<double> digitized = rows;
    const TSlideCurves curves = SlideCurves(sliders);
    std::vector<double> consensus = TightConsensus(rows, n, p, k);
    double ss = ProcrustesSumOfSquares(rows, n, p, k, consensus);
    TSlideRun run;
    do {
        ++run.rounds;
        SlideEach(rows, digitized, consensus, n, p, k, sliders, curves, criterion);
        consensus = TightConsensus(rows, n, p, k);
        const double next = ProcrustesSumOfSquares(rows, n, p, k, consensus);
        run.change = std::fabs(next - ss);
        ss = next;
        // The comparison is strict, so a tolerance of 0 runs until maxRounds.
        run.converged = run.change < tolerance;
    } while (!run.converged && run.rounds < maxRounds);
    return run;
}
