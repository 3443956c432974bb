/*
 * Checks the sign convention and the variance percentages of a ShapePca on a hand-written example,
 * with no decomposition run.
 */
#include "shape/ShapePca.h"

#include <gtest/gtest.h>

namespace {

// Two components of three variables and two scored rows, written out by hand.
ShapePca TwoComponents() {
    ShapePca pca;
    pca.nVars = 3;
    pca.nComponents = 2;
    pca.mean = {0, 0, 0};
    pca.eigenvalues = {3, 1};
    // One row per variable, one column per component; the scores below likewise have one column
    // per component.
    pca.loadings = {0.6,  0.0, //
                    -0.8, 0.0, //
                    0.0,  -1.0};
    pca.nScores = 2;
    pca.scores = {1.0, 2.0, //
                  -0.5, 4.0};
    return pca;
}

} // namespace

TEST(ShapePcaTest, FlipsEachComponentWhoseLargestLoadingIsNegative) {
    ShapePca pca = TwoComponents();
    // The largest loadings in size are -0.8 and -1, so both columns change sign, and their scores
    // with them. A second call must change nothing.
    FixComponentSigns(pca);
    EXPECT_EQ(pca.loadings, (std::vector<double>{-0.6, 0.0, 0.8, 0.0, 0.0, 1.0}));
    EXPECT_EQ(pca.scores, (std::vector<double>{-1.0, -2.0, 0.5, -4.0}));
    FixComponentSigns(pca);
    EXPECT_EQ(pca.loadings, (std::vector<double>{-0.6, 0.0, 0.8, 0.0, 0.0, 1.0}));
}

TEST(ShapePcaTest, PercentagesOfTheKeptVariance) {
    const ShapePca pca = TwoComponents();
    // 100 * 3 / (3 + 1), from eigenvalues 3 and 1.
    EXPECT_DOUBLE_EQ(pca.percent(0), 75.0);
    EXPECT_DOUBLE_EQ(pca.percent(1), 25.0);
    EXPECT_DOUBLE_EQ(pca.cumulativePercent(0), 75.0);
    EXPECT_DOUBLE_EQ(pca.cumulativePercent(1), 100.0);
}
