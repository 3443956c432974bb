// The rounds of sliding against a plain rendering of the published practice: slide every
// specimen along its tangents towards the consensus, superimpose again, and stop once the
// Procrustes sum of squares changes by less than 1e-4.
#include "shape/Semilandmarks.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>

namespace {

using Points = std::vector<std::complex<double>>;

Points UnitSize(Points z) {
    std::complex<double> mean = 0;
    for (auto v : z)
        mean += v / double(z.size());
    double size = 0;
    for (auto& v : z) {
        v -= mean;
        size += std::norm(v);
    }
    for (auto& v : z)
        v /= std::sqrt(size);
    return z;
}

// z (centred, unit size) turned about its centroid onto m.
Points Turned(Points z, const Points& m) {
    std::complex<double> c = 0;
    for (size_t j = 0; j < z.size(); ++j)
        c += std::conj(z[j]) * m[j];
    for (auto& v : z)
        v *= c / std::abs(c);
    return z;
}

struct Gpa {
    Points consensus;
    double ss = 0; // sum of squared distances of the turned specimens to their mean
};

Gpa Superimpose(const std::vector<Points>& specimens) {
    std::vector<Points> z;
    for (const Points& s : specimens)
        z.push_back(UnitSize(s));
    const size_t p = z[0].size();
    Gpa g{z[0], 0};
    Points mean(p);
    for (int pass = 0; pass < 1000; ++pass) {
        mean.assign(p, 0);
        for (const Points& s : z) {
            const Points t = Turned(s, g.consensus);
            for (size_t j = 0; j < p; ++j)
                mean[j] += t[j] / double(z.size());
        }
        const Points next = UnitSize(mean);
        double change = 0;
        for (size_t j = 0; j < p; ++j)
            change += std::norm(next[j] - g.consensus[j]);
        g.consensus = next;
        if (change < 1e-28) break;
    }
    for (const Points& s : z) {
        const Points t = Turned(s, g.consensus);
        for (size_t j = 0; j < p; ++j)
            g.ss += std::norm(t[j] - mean[j]);
    }
    return g;
}

std::complex<double> NearestOnPolyline(std::complex<double> x, const Points& line) {
    std::complex<double> best = line[0];
    for (size_t j = 0; j + 1 < line.size(); ++j) {
        const std::complex<double> a = line[j], ab = line[j + 1] - line[j];
        const double t = std::clamp(std::real(std::conj(ab) * (x - a)) / std::norm(ab), 0.0, 1.0);
        if (std::abs(x - (a + t * ab)) < std::abs(x - best)) best = a + t * ab;
    }
    return best;
}

// The consensus fitted onto y by the least-squares similarity; each semilandmark moves along the
// unit direction from its `before` to its `after` neighbour by the projection of its gap to the
// fitted point, then onto the nearest point of its curve as digitized (points 0 to `curveEnd`).
void Slide(Points& y, const Points& digitized, const Points& m, const std::vector<TSlider>& sliders,
           int curveEnd) {
    std::complex<double> yc = 0, mc = 0;
    for (size_t j = 0; j < y.size(); ++j) {
        yc += y[j] / double(y.size());
        mc += m[j] / double(y.size());
    }
    std::complex<double> num = 0;
    double den = 0;
    for (size_t j = 0; j < y.size(); ++j) {
        num += std::conj(m[j] - mc) * (y[j] - yc);
        den += std::norm(m[j] - mc);
    }
    const Points before = y;
    for (const TSlider& s : sliders) {
        std::complex<double> u = before[size_t(s.after)] - before[size_t(s.before)];
        u /= std::abs(u);
        const std::complex<double> fitted = yc + num / den * (m[size_t(s.slide)] - mc);
        y[size_t(s.slide)] += std::real(std::conj(u) * (fitted - before[size_t(s.slide)])) * u;
    }
    const Points curve(digitized.begin(), digitized.begin() + curveEnd + 1);
    for (const TSlider& s : sliders)
        y[size_t(s.slide)] = NearestOnPolyline(y[size_t(s.slide)], curve);
}

struct PlainRun {
    std::vector<Points> slid;
    int rounds = 0;
    double change = 0;
};

PlainRun SlidePlainly(const std::vector<Points>& digitized, const std::vector<TSlider>& sliders,
                      int curveEnd, int maxRounds) {
    PlainRun run{digitized};
    Gpa g = Superimpose(digitized);
    do {
        ++run.rounds;
        for (size_t i = 0; i < digitized.size(); ++i)
            Slide(run.slid[i], digitized[i], g.consensus, sliders, curveEnd);
        const double ss = g.ss;
        g = Superimpose(run.slid);
        run.change = std::fabs(g.ss - ss);
    } while (run.change >= 1e-4 && run.rounds < maxRounds);
    return run;
}

// Five heads: an arc of points 0 to 7 (its ends fixed, 1 to 6 sliding) clicked at uneven
// spacing, two fixed points below, each head at its own place, size and rotation.
class SlidingRounds : public ::testing::Test {
protected:
    static constexpr int kCurveEnd = 7, kPoints = 10, kSpecimens = 5;
    SlidingRounds() {
        for (int r = 0; r < kSpecimens; ++r) {
            Points z(kPoints);
            for (int j = 0; j <= kCurveEnd; ++j) {
                const double a = M_PI * std::pow(j / 7.0, 1.0 + 0.05 * (r % 3));
                z[size_t(j)] = {-std::cos(a) + 0.04 * (r - 2) * std::sin(a),
                                (0.5 + 0.03 * r) * std::sin(a)};
            }
            z[8] = {-0.4, -0.5 - 0.03 * r};
            z[9] = {0.5 + 0.02 * r, -0.45};
            for (auto& v : z)
                v = std::polar(1.0 + 0.2 * r, 0.3 * r) * v + std::complex<double>(r, -2.0 * r);
            digitized.push_back(z);
        }
        for (int j = 1; j < kCurveEnd; ++j)
            sliders.push_back({j - 1, j, j + 1});
    }
    std::vector<double> rows() const {
        std::vector<double> out;
        for (const Points& z : digitized)
            for (auto v : z)
                out.insert(out.end(), {v.real(), v.imag()});
        return out;
    }
    void expectSameRun(const TSlideRun& run, const std::vector<double>& slid,
                       const PlainRun& plain) const {
        EXPECT_EQ(run.rounds, plain.rounds);
        EXPECT_NEAR(run.change, plain.change, 1e-10);
        for (int r = 0; r < kSpecimens; ++r)
            for (int j = 0; j < kPoints; ++j) {
                const size_t at = size_t(2 * (r * kPoints + j));
                EXPECT_NEAR(slid[at], plain.slid[size_t(r)][size_t(j)].real(), 1e-8) << r << j;
                EXPECT_NEAR(slid[at + 1], plain.slid[size_t(r)][size_t(j)].imag(), 1e-8) << r << j;
            }
    }
    std::vector<Points> digitized;
    std::vector<TSlider> sliders;
};

} // namespace

TEST_F(SlidingRounds, StopOnceTheProcrustesSumOfSquaresSettles) {
    const PlainRun plain = SlidePlainly(digitized, sliders, kCurveEnd, 20);
    ASSERT_GE(plain.rounds, 2); // the first round changes the sum of squares by more than 1e-4
    ASSERT_LT(plain.rounds, 20);
    std::vector<double> slid = rows();
    const TSlideRun run =
        SlideSemilandmarks(slid, kSpecimens, kPoints, 2, sliders, SlideCriterion::Procrustes);
    EXPECT_TRUE(run.converged);
    expectSameRun(run, slid, plain);
}

TEST_F(SlidingRounds, TheCapEndsTheRunUnconvergedAfterAtLeastOneRound) {
    const PlainRun plain = SlidePlainly(digitized, sliders, kCurveEnd, 1);
    ASSERT_GE(plain.change, 1e-4);
    for (int cap : {0, 1}) {
        std::vector<double> slid = rows();
        const TSlideRun run = SlideSemilandmarks(slid, kSpecimens, kPoints, 2, sliders,
                                                 SlideCriterion::Procrustes, 1e-4, cap);
        EXPECT_FALSE(run.converged);
        expectSameRun(run, slid, plain);
    }
}
