#include "plot/draw/PlotScale.h"
#include "core/ElmkException.h"
#include "plot/options/PlotOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotScale, ABoxTwiceAsWideAsHighInASquareCanvasTakesTheFactorOfTheWidth) {
    TOptionsConsen o("PlotConsensusOp");
    SetIsotropicScale(o, 0, 0, 2, 1, 400, 400, TAspectBasis::WholeCanvas);
    EXPECT_DOUBLE_EQ(o.FactX, (400 - 10) / 2.0);
    EXPECT_DOUBLE_EQ(o.FactY, o.FactX);
    EXPECT_EQ(o.range_x, 2);
    EXPECT_EQ(o.range_y, 1);
    // and a tall box in a wide canvas takes the factor of the height
    SetIsotropicScale(o, 0, 0, 1, 2, 400, 200, TAspectBasis::WholeCanvas);
    EXPECT_DOUBLE_EQ(o.FactX, (200 - 10) / 2.0);
    EXPECT_DOUBLE_EQ(o.FactY, o.FactX);
}

TEST(PlotScale, TheConsensusPlotComparesWithTheWholeCanvasTheVisualizationsWithTheArea) {
    // canvas 100 x 60 with margins 5 and 25: the whole canvas is 0.6 high for its width, the
    // area inside the margins 10/90; the box 10 x 3 is 0.3 high for its width.
    TOptionsGrid o("PlotTreeVisualizationOp");
    o.xMargin = 5;
    o.yMargin = 25;
    SetIsotropicScale(o, 0, 0, 10, 3, 100, 60, TAspectBasis::WholeCanvas);
    EXPECT_DOUBLE_EQ(o.FactX, 9.0);
    EXPECT_DOUBLE_EQ(o.FactY, 9.0);
    SetIsotropicScale(o, 0, 0, 10, 3, 100, 60, TAspectBasis::PlottingArea);
    EXPECT_DOUBLE_EQ(o.FactX, 10.0 / 3);
    EXPECT_DOUBLE_EQ(o.FactY, 10.0 / 3);
    // on a tie the x factor is used: box 9 x 1 in an area of 90 x 10
    SetIsotropicScale(o, 0, 0, 9, 1, 100, 60, TAspectBasis::PlottingArea);
    EXPECT_DOUBLE_EQ(o.FactX, 10.0);
}

TEST(PlotScale, BoxesWithoutExtentAndCanvasesSmallerThanTheirMargins) {
    TOptionsConsen o("PlotConsensusOp");
    SetIsotropicScale(o, 1, 0, 1, 4, 200, 100, TAspectBasis::WholeCanvas); // a vertical line
    EXPECT_DOUBLE_EQ(o.FactX, 90 / 4.0);
    SetIsotropicScale(o, 0, 2, 5, 2, 200, 100, TAspectBasis::WholeCanvas); // a horizontal line
    EXPECT_DOUBLE_EQ(o.FactY, 190 / 5.0);
    EXPECT_THROW(SetIsotropicScale(o, 1, 1, 1, 1, 200, 100), ElmkException);
    // a minimized window: no division by its zero size, and no negative factor
    SetIsotropicScale(o, 0, 0, 2, 1, 0, 0, TAspectBasis::WholeCanvas);
    EXPECT_EQ(o.FactX, 0);
    EXPECT_EQ(o.FactY, 0);
}

TEST(PlotScale, MapDataPointRoundsHalvesToEvenAndTurnsYDown) {
    TOptionsConsen o("PlotConsensusOp");
    o.min_x = 1;
    o.max_y = 5;
    o.FactX = o.FactY = 10;
    EXPECT_EQ(MapDataPoint(o, 2.25, 3), QPoint(12 + 5, 20 + 5));
    EXPECT_EQ(MapDataPoint(o, 2.35, 5), QPoint(14 + 5, 0 + 5));
    EXPECT_EQ(MapDataPoint(o, 1, 4.95), QPoint(5, 0 + 5)); // 0.5 rounds to 0
}

} // namespace
