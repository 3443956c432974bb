#include "shape/SplineK.h"
#include "ShapeKHelpers.h"
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "numeric/RowMajorDecomp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const std::vector<double> kFlat = {0, 0, 1, 0.1, 2, 0.8, 1.2, 2, 0.1, 1.5, 0.9, 0.9};

struct Source {
    std::vector<double> points;
    int p, k;
};

const Source kSources[] = {{kFlat, 6, 2}, {kSolid, 7, 3}};

// t + X A for a general (not similarity) k x k A.
std::vector<double> Affine(const std::vector<double>& X, int k) {
    const std::vector<double> A =
        k == 2 ? std::vector<double>{1.3, 0.4, -0.2, 0.7}
               : std::vector<double>{1.3, 0.4, 0.1, -0.2, 0.7, 0.5, 0.3, -0.6, 1.1};
    return Moved(X, A, 1.0, {0.5, -1.0, 2.0}, k);
}

// The bending energy of Y: the sum over coordinates of Y_d' B Y_d.
double Energy(const std::vector<double>& B, const std::vector<double>& Y, int p, int k) {
    double e = 0;
    for (int d = 0; d < k; ++d)
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j)
                e += Y[size_t(i * k + d)] * B[size_t(i * p + j)] * Y[size_t(j * k + d)];
    return e;
}

} // namespace

TEST(SplineK, BendingEnergyIsPositiveSemiDefiniteWithTheAffineMapsAsNullSpace) {
    for (const Source& s : kSources) {
        SCOPED_TRACE(s.k);
        const std::vector<double> B = BendingEnergyMatrix(s.points, s.p, s.k);
        std::vector<double> values = EigenOf(B, s.p).values;
        const double top = values.front();
        ASSERT_GT(top, 0.0);
        const long zeros = std::count_if(values.begin(), values.end(),
                                         [&](double v) { return std::fabs(v) < 1e-10 * top; });
        EXPECT_EQ(zeros, s.k + 1);
        EXPECT_GT(values[size_t(s.p - s.k - 2)], 1e-6 * top); // the rest are positive
        // B is the leading block of L^-1, and L L^-1 = I.
        const int n = s.p + s.k + 1;
        const std::vector<double> L = SplineMatrixK(s.points, s.p, s.k);
        const std::vector<double> Li = SplineMatrixInverseK(s.points, s.p, s.k);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double v = 0;
                for (int m = 0; m < n; ++m)
                    v += L[size_t(i * n + m)] * Li[size_t(m * n + j)];
                EXPECT_NEAR(v, i == j ? 1.0 : 0.0, 1e-10);
                if (i < s.p && j < s.p) {
                    EXPECT_NEAR(B[size_t(i * s.p + j)], Li[size_t(i * n + j)], 1e-12);
                }
            }
    }
}

TEST(SplineK, InterpolatesTheLandmarksAndKeepsAffineMapsAffine) {
    for (const Source& s : kSources) {
        SCOPED_TRACE(s.k);
        const std::vector<double> bent = Jittered(s.points, 0.2, 3);
        ExpectNear(SplineMapPoints(s.points, bent, s.p, s.k, s.points), bent, 1e-12);
        // An affine target: the spline is that map everywhere, and bends nothing.
        const std::vector<double> elsewhere = Jittered(s.points, 1.5, 7);
        ExpectNear(SplineMapPoints(s.points, Affine(s.points, s.k), s.p, s.k, elsewhere),
                   Affine(elsewhere, s.k), 1e-10);
        const std::vector<double> B = BendingEnergyMatrix(s.points, s.p, s.k);
        EXPECT_NEAR(Energy(B, Affine(s.points, s.k), s.p, s.k), 0.0, 1e-10);
        EXPECT_GT(Energy(B, bent, s.p, s.k), 1e-3);
    }
}

TEST(SplineK, SourcesWithoutASplineAreErrors) {
    const std::string colinear =
        "Problem in computing bending energy matrix,\nco-linear landmarks?";
    const std::string coplanar =
        "Problem in computing bending energy matrix,\nco-planar landmarks?";
    // Five points on the plane x + y + z = 1, tilted against every axis.
    const std::vector<double> tilted = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0, 2, -0.5, -0.5};
    struct Case {
        std::vector<double> points;
        int p, k;
        std::string message;
    };
    const Case cases[] = {
        {{0, 0, 1, 0, 2, 1, 0, 2, 1, 0}, 5, 2, "Landmarks 2 and 5 are identical in position."},
        {{0, 0, 1, 1, 2, 2, 5, 5}, 4, 2, colinear},
        {{0, 0, 1, 0.1}, 2, 2, colinear},
        {tilted, 5, 3, coplanar},
        {{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 5, 5, 5}, 5, 3, coplanar},
        {{0, 0, 0, 1, 0, 0, 0, 1, 0}, 3, 3, coplanar},
        {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0},
         5,
         3,
         "Landmarks 2 and 5 are identical in position."},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(BendingEnergyMatrix(c.points, c.p, c.k), ElmkException, c.message);
        EXPECT_THROW_MSG(SplineMapPoints(c.points, c.points, c.p, c.k, c.points), ElmkException,
                         c.message);
    }
}
