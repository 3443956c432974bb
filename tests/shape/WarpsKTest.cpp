#include "ShapeHelpers.h"
#include "ShapeKHelpers.h"
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "shape/GeneralizedProcrustesK.h"
#include "shape/PartialWarps.h"
#include "shape/Superimposition.h"
#include "shape/UniformK.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 3-D GPA converged to rounding, projected orthogonally: the deviations from the consensus
// are then exactly free of rotation and scale.
struct Sample {
    static constexpr int n = 8, p = 7, k = 3;
    TGpaK gpa;
    Sample() {
        TGpaOptionsK o;
        o.tolerance = 1e-26;
        o.maxPasses = 200;
        gpa = GeneralizedProcrustesK(Sample3d(kSolid, n, 0.25), n, p, k, o);
    }
    std::vector<double> deviation(int r) const {
        std::vector<double> d(gpa.aligned.begin() + r * p * k,
                              gpa.aligned.begin() + (r + 1) * p * k);
        for (size_t v = 0; v < d.size(); ++v)
            d[v] -= gpa.consensus[v];
        return d;
    }
};

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t v = 0; v < a.size(); ++v)
        s += a[v] * b[v];
    return s;
}

// Column c of a row-major matrix with `cols` columns.
std::vector<double> Column(const std::vector<double>& M, int cols, int c) {
    std::vector<double> out;
    for (size_t v = size_t(c); v < M.size(); v += size_t(cols))
        out.push_back(M[v]);
    return out;
}

} // namespace

TEST(WarpsK, PlanarResultsEqualTheTwoDimensionalWarps) {
    for (int method : {2, 3, 4}) {
        SCOPED_TRACE(method);
        std::unique_ptr<TdataList> data = ReadSimpleLmk(ApesPath());
        if (!data) GTEST_SKIP() << "apes data not found at " << ApesPath();
        AnalysisSettings s;
        s.PCAAlign = true; // the Bookstein fields need a reference in principal axes
        s.ShowProgress = false;
        std::unique_ptr<TSpecimen> ref;
        std::unique_ptr<TdataList> aligned;
        std::unique_ptr<Tmatrix> rotation, L, Li, W, E, U;
        std::unique_ptr<TVect> be;
        TConsensusExtent extent{};
        ASSERT_TRUE(GPAConsensus({}, ref, *data, aligned, extent, s, rotation));
        ASSERT_TRUE(PartialWarps(*aligned, *ref, L, Li, W, E, be, U, {}, method, false));

        const int n = aligned->Count(), p = ref->nLM(), m = p - 3;
        const std::vector<double> rows = PlanarRows(*aligned), C = PlanarCoords(*ref);
        const TPrincipalWarpsK w = PrincipalWarpsK(C, p, 2);
        const std::vector<double> scores = PartialWarpScoresK(rows, n, C, w);
        const TUniformK u = UniformComponentK(method, rows, n, C, w);
        ASSERT_EQ(w.count(), m);
        ASSERT_EQ(u.count, 2);
        for (int j = 0; j < m; ++j) {
            EXPECT_NEAR(w.energies[size_t(j)], be->geti(j + 1), 1e-10);
            for (int i = 0; i < p; ++i)
                EXPECT_NEAR(w.warps[size_t(i * m + j)], E->Getij(i + 1, j + 1), 1e-10);
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < 2 * m; ++c)
                EXPECT_NEAR(scores[size_t(r * 2 * m + c)], W->Getij(r + 1, c + 1), 1e-10);
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(u.scores[size_t(r * 2 + c)], W->Getij(r + 1, 2 * m + c + 1), 1e-10);
        }
        for (int i = 0; i < p; ++i)
            for (int c = 0; c < 2; ++c) { // the 2-D fields hold the x parts, then the y parts
                EXPECT_NEAR(u.basis[size_t((2 * i) * 2 + c)], U->Getij(i + 1, c + 1), 1e-10);
                EXPECT_NEAR(u.basis[size_t((2 * i + 1) * 2 + c)], U->Getij(p + i + 1, c + 1),
                            1e-10);
            }
    }
}

TEST(WarpsK, ThreeDimensionalScoresSpanTheTangentSpace) {
    const Sample s;
    const int n = s.n, p = s.p, k = s.k;
    const TPrincipalWarpsK w = PrincipalWarpsK(s.gpa.consensus, p, k);
    const std::vector<double> scores = PartialWarpScoresK(s.gpa.aligned, n, s.gpa.consensus, w);
    ASSERT_EQ(w.count(), 3);
    for (int method : {3, 4}) {
        SCOPED_TRACE(method);
        const TUniformK u = UniformComponentK(method, s.gpa.aligned, n, s.gpa.consensus, w);
        ASSERT_EQ(u.count, 5);
        EXPECT_EQ(WarpScoreLabelsK(p, k, u.count).size(), size_t(3 * p - 7));
        // Each specimen's squared scores add up to its squared Procrustes distance in the
        // tangent space: nothing of the deviation is left out or counted twice.
        for (int r = 0; r < n; ++r) {
            const std::vector<double> d = s.deviation(r);
            double ss = 0;
            for (int c = 0; c < 3 * k; ++c)
                ss += std::pow(scores[size_t(r * 3 * k + c)], 2);
            for (int c = 0; c < 5; ++c)
                ss += std::pow(u.scores[size_t(r * 5 + c)], 2);
            EXPECT_NEAR(ss, Dot(d, d), 1e-12) << r;
        }
        // The fields are affine (free of the warps), centred, and neither scale nor rotation.
        for (int c = 0; c < 5; ++c) {
            const std::vector<double> f = Column(u.basis, 5, c);
            EXPECT_NEAR(Dot(f, f), 1.0, 1e-12);
            ExpectNear(PartialWarpScoresK(f, 1, std::vector<double>(f.size(), 0.0), w),
                       std::vector<double>(9, 0.0), 1e-12);
            ExpectNear(CentroidK(f, p, k), {0, 0, 0}, 1e-12);
            EXPECT_NEAR(Dot(f, s.gpa.consensus), 0.0, 1e-12);
            for (int axis = 0; axis < 3; ++axis) {
                // The consensus spun about an axis: the central difference of small turns.
                auto turned = [&](double angle) {
                    return Moved(s.gpa.consensus,
                                 AxisRotation(axis == 0, axis == 1, axis == 2, angle), 1.0,
                                 {0, 0, 0}, 3);
                };
                const std::vector<double> ahead = turned(1e-4), back = turned(-1e-4);
                std::vector<double> spin(ahead.size());
                for (size_t v = 0; v < spin.size(); ++v)
                    spin[v] = (ahead[v] - back[v]) / 2e-4;
                EXPECT_NEAR(Dot(f, spin), 0.0, 1e-8);
            }
        }
    }
}

TEST(WarpsK, AffineChangesHaveNoPartialWarpScores) {
    const Sample s;
    const TPrincipalWarpsK w = PrincipalWarpsK(s.gpa.consensus, s.p, s.k);
    const std::vector<double> A = {1.1, 0.2, -0.1, 0.05, 0.9, 0.3, -0.2, 0.1, 1.2};
    const std::vector<double> affine = Moved(s.gpa.consensus, A, 1.0, {0.3, 0.2, -0.1}, 3);
    ExpectNear(PartialWarpScoresK(affine, 1, s.gpa.consensus, w), std::vector<double>(9, 0.0),
               1e-12);
    const std::vector<double> bent =
        PartialWarpScoresK(Jittered(s.gpa.consensus, 0.05, 2), 1, s.gpa.consensus, w);
    EXPECT_GT(Dot(bent, bent), 1e-6);
    for (size_t j = 1; j < w.energies.size(); ++j)
        EXPECT_GE(w.energies[j - 1], w.energies[j]);
    EXPECT_GT(w.energies.back(), 0.0);
}

TEST(WarpsK, UniformMethodErrors) {
    const Sample s;
    const TPrincipalWarpsK w = PrincipalWarpsK(s.gpa.consensus, s.p, s.k);
    EXPECT_THROW_MSG(UniformComponentK(2, s.gpa.aligned, s.n, s.gpa.consensus, w), ElmkException,
                     "The Bookstein (1996) uniform component is defined for two-dimensional "
                     "landmarks only: for three dimensions use the complement or the regression "
                     "method.");
    EXPECT_THROW_MSG(UniformComponentK(5, s.gpa.aligned, s.n, s.gpa.consensus, w), ElmkException,
                     "Unknown uniform component method 5");
}
