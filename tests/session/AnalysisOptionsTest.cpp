#include "session/AnalysisOptions.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(AnalysisOptions, Defaults) {
    AnalysisOptions s;
    EXPECT_EQ(s.DecimalChar(), '.');
    EXPECT_FALSE(s.Flip180);
    EXPECT_FALSE(s.PCAAlign());
    EXPECT_EQ(s.UniformMethod(), UniformMethodKind::Complement);
    EXPECT_FALSE(s.DetailedListing);
    EXPECT_TRUE(s.WeightedAverage);
    EXPECT_EQ(s.ScaleMethod, ScaleMethodKind::Unit);
    EXPECT_EQ(s.ProjectionMethod, ProjectionMethodKind::Orthogonal);
}

TEST(AnalysisOptions, Bookstein96LocksPcaAlign) {
    AnalysisOptions s;
    s.setUniformMethod(UniformMethodKind::Bookstein96);
    EXPECT_TRUE(s.PCAAlign());
    EXPECT_FALSE(s.PCAAlignEnabled());
    s.setPCAAlign(false);
    EXPECT_TRUE(s.PCAAlign());
    s.setUniformMethod(UniformMethodKind::Regression);
    EXPECT_TRUE(s.PCAAlignEnabled());
    EXPECT_TRUE(s.PCAAlign());
    s.setPCAAlign(false);
    EXPECT_FALSE(s.PCAAlign());
}

TEST(AnalysisOptions, DecimalCharacter) {
    AnalysisOptions s;
    s.setDecimalChar(',');
    EXPECT_EQ(s.CsvSeparator(), ';');
    EXPECT_EQ(DecimalChar(), ',');
    s.setDecimalChar(';');
    EXPECT_EQ(s.DecimalChar(), '.');
    EXPECT_EQ(DecimalChar(), '.');
}

} // namespace
