// Missing points estimated by the thin-plate spline from the mean of the complete
// configurations: exact when the configuration is an affine image of that mean.
#include "shape/MissingLandmarks.h"
#include "TestSupport.h"
#include "core/ElmkException.h"

#include <gtest/gtest.h>

namespace {
const std::vector<double> kShape = {0, 0, 2, 0.2, 2.5, 1.5, 1.1, 2.4, -0.3, 1.2, 0.9, 0.8};

// The shape through x -> A x + t.
std::vector<double> Affine(double a11, double a12, double a21, double a22, double tx, double ty) {
    std::vector<double> out;
    for (size_t i = 0; i < kShape.size(); i += 2) {
        out.push_back(a11 * kShape[i] + a12 * kShape[i + 1] + tx);
        out.push_back(a21 * kShape[i] + a22 * kShape[i + 1] + ty);
    }
    return out;
}
} // namespace

TEST(MissingLandmarks, AnAffineImageOfTheMeanIsRestoredExactly) {
    // Two complete copies of the shape (rotated, scaled), then a sheared one missing points 2
    // and 5 (0-based 1 and 4), whose stored values are nonsense.
    std::vector<double> rows = Affine(0.8, -0.6, 0.6, 0.8, 3, 1);
    const std::vector<double> second = Affine(2, 0, 0, 2, -1, 4);
    const std::vector<double> sheared = Affine(1.3, 0.4, -0.2, 0.9, 5, -2);
    rows.insert(rows.end(), second.begin(), second.end());
    rows.insert(rows.end(), sheared.begin(), sheared.end());
    std::vector<char> missing(18, 0);
    missing[12 + 1] = missing[12 + 4] = 1;
    rows[24 + 2] = rows[24 + 3] = rows[24 + 8] = rows[24 + 9] = -99;
    EstimateMissingPoints(rows, missing, 3, 6, 2, {"a", "b", "c"});
    for (size_t v = 0; v < 12; ++v)
        EXPECT_NEAR(rows[24 + v], sheared[v], 1e-9) << v;
    EXPECT_EQ(std::vector<double>(rows.begin(), rows.begin() + 12),
              Affine(0.8, -0.6, 0.6, 0.8, 3, 1)); // complete ones untouched
}

TEST(MissingLandmarks, RefusesWhatCannotBeEstimated) {
    struct Case {
        std::vector<char> missing;
        std::string message;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0},
         "Specimen b misses 4 of its 6 landmarks: more than half cannot be estimated"},
        {{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         "No specimen has all its landmarks: the missing ones cannot be estimated"},
    };
    for (const auto& c : cases) {
        std::vector<double> rows = Affine(1, 0, 0, 1, 0, 0);
        const std::vector<double> b = Affine(1, 0.1, 0, 1, 0, 0);
        rows.insert(rows.end(), b.begin(), b.end());
        EXPECT_THROW_MSG(EstimateMissingPoints(rows, c.missing, 2, 6, 2, {"a", "b"}), ElmkException,
                         c.message);
    }
}

TEST(MissingLandmarks, AnAffineImageInThreeDimensionsIsRestoredExactly) {
    const std::vector<double> solid = {0,    0,   0,   3,   0.2, 0.1, 3.3,  2.1, 0.4, 0.2, 2.4,
                                       -0.2, 1.5, 1.1, 2.2, 1.7, 0.9, -1.8, 2.6, 3.0, 1.0};
    // x -> t + x A: a turn with a scaling, another, then a general linear map.
    const std::vector<std::vector<double>> maps = {{0, 2, 0, -2, 0, 0, 0, 0, 2},
                                                   {1, 0, 0, 0, 0.6, 0.8, 0, -0.8, 0.6},
                                                   {1.3, 0.4, 0.1, -0.2, 0.7, 0.5, 0.3, -0.6, 1.1}};
    std::vector<double> rows;
    for (const std::vector<double>& A : maps)
        for (size_t i = 0; i < solid.size(); i += 3)
            for (size_t e = 0; e < 3; ++e)
                rows.push_back(double(e) + solid[i] * A[e] + solid[i + 1] * A[3 + e] +
                               solid[i + 2] * A[6 + e]);
    const std::vector<double> affine(rows.begin() + 42, rows.end());
    std::vector<char> missing(21, 0);
    missing[14 + 1] = missing[14 + 4] = 1;
    for (int v : {3, 4, 5, 12, 13, 14})
        rows[size_t(42 + v)] = -99;
    EstimateMissingPoints(rows, missing, 3, 7, 3, {"a", "b", "c"});
    for (size_t v = 0; v < 21; ++v)
        EXPECT_NEAR(rows[42 + v], affine[v], 1e-9) << v;
}
