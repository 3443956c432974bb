// Sliding semilandmarks: hand-worked slides, the minimum of the bending energy against a scan of
// the energy computed by the spline coefficients, and the properties of a whole run.
#include "shape/Semilandmarks.h"
#include "core/Specimen.h"
#include "shape/ConfigFit.h"
#include "shape/SplineK.h"
#include "shape/ThinPlateSpline.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TSpecimen Config(const std::vector<double>& xy) {
    TSpecimen s(int(xy.size() / 2), 2);
    for (int i = 1; i <= s.nLM(); ++i)
        s.PutXY(i, {xy[size_t(2 * i - 2)], xy[size_t(2 * i - 1)]});
    s.Centroids();
    return s;
}

// The bending energy of the spline from S to T from its kernel weights W: sum_d W_d' K W_d.
double EnergyByCoefficients(const std::vector<double>& source, const std::vector<double>& target) {
    const TSpecimen S = Config(source), T = Config(target);
    std::unique_ptr<Txy> W;
    SplineCoefficients(S, T, W);
    const int n = S.nLM();
    double e = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double dx = S.GetXY(i).x - S.GetXY(j).x, dy = S.GetXY(i).y - S.GetXY(j).y;
            const double k = SplineKernel(dx * dx + dy * dy);
            e += k * (W->data()[i - 1].x * W->data()[j - 1].x +
                      W->data()[i - 1].y * W->data()[j - 1].y);
        }
    return e;
}

double DistanceToPolyline(const double* x, const std::vector<double>& P,
                          const std::vector<int>& chain) {
    double best = INFINITY;
    for (size_t s = 0; s + 1 < chain.size(); ++s) {
        const double ax = P[size_t(2 * chain[s])], ay = P[size_t(2 * chain[s] + 1)];
        const double bx = P[size_t(2 * chain[s + 1])], by = P[size_t(2 * chain[s + 1] + 1)];
        const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        const double t =
            std::clamp(((x[0] - ax) * (bx - ax) + (x[1] - ay) * (by - ay)) / l2, 0.0, 1.0);
        best = std::min(best, std::hypot(x[0] - ax - t * (bx - ax), x[1] - ay - t * (by - ay)));
    }
    return best;
}

} // namespace

// Y = (0,0), (1,1), (2,0), point 2 sliding along the x axis (its neighbours' direction). The
// source is Y with point 2 at (3,1): fitted onto Y it has a = 1/2, b = 1/4 about the centroids,
// which puts its point 2 at (1.5, 1). Sliding there and going back to the curve (the segment
// (1,1)-(2,0), closer than (0,0)-(1,1)) ends at (1.25, 0.75).
TEST(Semilandmarks, HandWorkedProcrustesSlideOfThreePoints) {
    std::vector<double> Y = {0, 0, 1, 1, 2, 0};
    const std::vector<double> digitized = Y, source = {0, 0, 3, 1, 2, 0};
    const std::vector<TSlider> sliders = {{0, 1, 2}};
    SlideStep(Y, digitized, source, nullptr, 3, 2, sliders, SlideCurves(sliders),
              SlideCriterion::Procrustes);
    EXPECT_EQ(Y[0], 0);
    EXPECT_EQ(Y[1], 0);
    EXPECT_NEAR(Y[2], 1.25, 1e-15);
    EXPECT_NEAR(Y[3], 0.75, 1e-15);
    EXPECT_EQ(Y[4], 2);
    EXPECT_EQ(Y[5], 0);
}

// Three points in the plane always map by an affine spline: the bending energy is 0 wherever
// the semilandmark is, so it does not move.
TEST(Semilandmarks, HandWorkedBendingSlideOfThreePoints) {
    std::vector<double> Y = {0, 0, 1, 1, 2, 0};
    const std::vector<double> digitized = Y, source = {0, 0, 3, 1, 2, 0};
    const std::vector<double> B = BendingEnergyMatrix(source, 3, 2);
    for (double b : B)
        EXPECT_NEAR(b, 0, 1e-12);
    const std::vector<TSlider> sliders = {{0, 1, 2}};
    SlideStep(Y, digitized, source, &B, 3, 2, sliders, SlideCurves(sliders),
              SlideCriterion::BendingEnergy);
    EXPECT_EQ(Y, digitized);
}

// Point 2 slides on the straight line through 1 and 3, so going back to the curve changes
// nothing; its place must be the minimum of the energy over the line, found by a scan.
TEST(Semilandmarks, BendingSlideFindsTheMinimumAlongTheTangent) {
    const std::vector<double> source = {0, 0, 1.3, 0.1, 2, 0.1, 1, 1.5, -0.2, 0.9};
    std::vector<double> Y = {0, 0, 0.8, 0, 2, 0, 1.1, 1.4, -0.1, 1.2};
    const std::vector<double> digitized = Y;
    const std::vector<double> B = BendingEnergyMatrix(source, 5, 2);
    const std::vector<TSlider> sliders = {{0, 1, 2}};
    SlideStep(Y, digitized, source, &B, 5, 2, sliders, SlideCurves(sliders),
              SlideCriterion::BendingEnergy);
    // The energy is a convex quadratic of the place on the line: a ternary search finds its
    // minimum.
    auto energyAt = [&](double x) {
        std::vector<double> T = digitized;
        T[2] = x;
        return EnergyByCoefficients(source, T);
    };
    double lo = 0.01, hi = 1.99;
    for (int i = 0; i < 120; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        (energyAt(a) < energyAt(b) ? hi : lo) = energyAt(a) < energyAt(b) ? b : a;
    }
    const double bestX = 0.5 * (lo + hi), bestE = energyAt(bestX);
    ASSERT_GT(bestX, 0.02); // inside the segments, not stopped at an end
    ASSERT_LT(bestX, 1.98);
    EXPECT_NEAR(Y[2], bestX, 1e-6);
    EXPECT_EQ(Y[3], 0);
    EXPECT_NEAR(BendingEnergy(Y, B, 5, 2), EnergyByCoefficients(source, Y), 1e-9);
    EXPECT_LE(BendingEnergy(Y, B, 5, 2), bestE + 1e-12);
}

// Specimens with an arc of eight semilandmarks between two fixed points, spaced unevenly.
class SlideRun : public ::testing::Test {
protected:
    static constexpr int kPoints = 13, kSpecimens = 6;
    SlideRun() {
        for (int r = 0; r < kSpecimens; ++r) {
            const double bulge = 0.6 + 0.1 * r, lean = 0.05 * (r - 2);
            // fixed: the arc's ends (points 0 and 9), three points below
            std::vector<double> c(size_t(2 * kPoints));
            for (int j = 0; j <= 9; ++j) {
                const double u = std::pow(j / 9.0, 1.0 + 0.15 * (r % 3)); // uneven spacing
                const double a = M_PI * u;
                c[size_t(2 * j)] = -std::cos(a) + lean * std::sin(a);
                c[size_t(2 * j + 1)] = bulge * std::sin(a);
            }
            const double extra[3][2] = {{-0.5, -0.6 - 0.02 * r}, {0.1 * r, -0.9}, {0.6, -0.5}};
            for (int j = 0; j < 3; ++j) {
                c[size_t(2 * (10 + j))] = extra[j][0];
                c[size_t(2 * (10 + j) + 1)] = extra[j][1];
            }
            rows.insert(rows.end(), c.begin(), c.end());
        }
        for (int j = 1; j <= 8; ++j)
            sliders.push_back({j - 1, j, j + 1});
    }
    std::vector<double> specimen(const std::vector<double>& all, int r) const {
        return {all.begin() + r * 2 * kPoints, all.begin() + (r + 1) * 2 * kPoints};
    }
    std::vector<double> rows;
    std::vector<TSlider> sliders;
};

TEST_F(SlideRun, OneSlideKeepsFixedPointsLowersTheEnergyAndStaysOnTheCurve) {
    const std::vector<double> consensus = ProcrustesMean(rows, kSpecimens, kPoints, 2);
    const std::vector<double> B = BendingEnergyMatrix(consensus, kPoints, 2);
    const TSlideCurves curves = SlideCurves(sliders);
    std::vector<int> chain;
    for (int j = 0; j <= 9; ++j)
        chain.push_back(j);
    for (int r = 0; r < kSpecimens; ++r) {
        const std::vector<double> before = specimen(rows, r);
        std::vector<double> Y = before;
        SlideStep(Y, before, consensus, &B, kPoints, 2, sliders, curves,
                  SlideCriterion::BendingEnergy);
        EXPECT_LE(BendingEnergy(Y, B, kPoints, 2), BendingEnergy(before, B, kPoints, 2)) << r;
        for (int j : {0, 9, 10, 11, 12}) {
            EXPECT_EQ(Y[size_t(2 * j)], before[size_t(2 * j)]);
            EXPECT_EQ(Y[size_t(2 * j + 1)], before[size_t(2 * j + 1)]);
        }
        for (int j = 1; j <= 8; ++j)
            EXPECT_LT(DistanceToPolyline(&Y[size_t(2 * j)], before, chain), 1e-12);
        EXPECT_GT(SquaredDifference(Y, before), 1e-6) << "nothing slid in specimen " << r;
    }
}

TEST_F(SlideRun, AWholeRunLowersEachSpecimensEnergyAgainstItsConsensus) {
    for (SlideCriterion c : {SlideCriterion::BendingEnergy, SlideCriterion::Procrustes}) {
        std::vector<double> slid = rows;
        const TSlideRun run = SlideSemilandmarks(slid, kSpecimens, kPoints, 2, sliders, c);
        EXPECT_TRUE(run.converged);
        EXPECT_LT(run.change, 1e-4);
        const std::vector<double> before = ProcrustesMean(rows, kSpecimens, kPoints, 2);
        const std::vector<double> after = ProcrustesMean(slid, kSpecimens, kPoints, 2);
        double sumBefore = 0, sumAfter = 0, distBefore = 0, distAfter = 0;
        for (int r = 0; r < kSpecimens; ++r) {
            const std::vector<double> y0 = specimen(rows, r), y1 = specimen(slid, r);
            sumBefore += BendingEnergy(y0, BendingEnergyMatrix(before, kPoints, 2), kPoints, 2) /
                         SquaredDifference(FitOnto(before, y0, kPoints, 2),
                                           std::vector<double>(y0.size(), 0.0));
            sumAfter += BendingEnergy(y1, BendingEnergyMatrix(after, kPoints, 2), kPoints, 2) /
                        SquaredDifference(FitOnto(after, y1, kPoints, 2),
                                          std::vector<double>(y1.size(), 0.0));
            distBefore += SquaredDifference(FitOnto(before, y0, kPoints, 2), y0);
            distAfter += SquaredDifference(FitOnto(after, y1, kPoints, 2), y1);
            for (int j : {0, 9, 10, 11, 12})
                EXPECT_EQ(y1[size_t(2 * j)], y0[size_t(2 * j)]);
        }
        if (c == SlideCriterion::BendingEnergy)
            EXPECT_LT(sumAfter, sumBefore);
        else
            EXPECT_LT(distAfter, distBefore);
    }
}

// The specimens in 3-D: at z = 0, or bent out of the plane, the arc up and the points below
// down, by an amount that differs between specimens.
std::vector<double> Lifted(const std::vector<double>& rows, int points, bool bent) {
    std::vector<double> out;
    for (size_t i = 0; i < rows.size(); i += 2) {
        const int r = int(i / 2) / points, j = int(i / 2) % points;
        out.insert(out.end(), {rows[i], rows[i + 1],
                               bent ? (j < 10 ? 0.3 : -0.4) * rows[i + 1] * (1 + 0.2 * r) : 0.0});
    }
    return out;
}

TEST_F(SlideRun, ThreeDimensionalRuns) {
    // A planar data set slides in 3-D as in 2-D, by the Procrustes criterion (the bending
    // energy of points on a plane is undefined in 3-D).
    std::vector<double> flat = rows, solid = Lifted(rows, kPoints, false);
    SlideSemilandmarks(flat, kSpecimens, kPoints, 2, sliders, SlideCriterion::Procrustes);
    SlideSemilandmarks(solid, kSpecimens, kPoints, 3, sliders, SlideCriterion::Procrustes);
    const std::vector<double> expected = Lifted(flat, kPoints, false);
    for (size_t v = 0; v < solid.size(); ++v)
        EXPECT_NEAR(solid[v], expected[v], 1e-10) << v;

    // Bent out of the plane, one slide by the bending energy lowers every specimen's energy
    // against the consensus; slides leave the fixed points alone.
    const std::vector<double> before = Lifted(rows, kPoints, true);
    const std::vector<double> B =
        BendingEnergyMatrix(ProcrustesMean(before, kSpecimens, kPoints, 3), kPoints, 3);
    std::vector<double> run = before;
    EXPECT_GE(
        SlideSemilandmarks(run, kSpecimens, kPoints, 3, sliders, SlideCriterion::BendingEnergy)
            .rounds,
        1);
    const size_t w = 3 * kPoints;
    for (int r = 0; r < kSpecimens; ++r) {
        const std::vector<double> y0(before.begin() + long(r * w),
                                     before.begin() + long((r + 1) * w));
        std::vector<double> y1 = y0;
        SlideStep(y1, y0, {}, &B, kPoints, 3, sliders, SlideCurves(sliders),
                  SlideCriterion::BendingEnergy);
        EXPECT_LT(BendingEnergy(y1, B, kPoints, 3), BendingEnergy(y0, B, kPoints, 3)) << r;
        for (int j : {0, 9, 10, 11, 12})
            for (size_t d = 0; d < 3; ++d) {
                EXPECT_EQ(y1[size_t(3 * j) + d], y0[size_t(3 * j) + d]);
                EXPECT_EQ(run[r * w + size_t(3 * j) + d], y0[size_t(3 * j) + d]);
            }
    }
}
