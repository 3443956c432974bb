#include "plot/layout/Dendrogram.h"
#include "PlotTestTrees.h"
#include "plot/layout/TreeLevels.h"
#include "plot/layout/TreeScale.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::string> Listing(const TDendrogram& d) {
    std::vector<std::string> lines;
    AddProc add = [&](const std::string& l) { lines.push_back(l); };
    d.VertLines.print(add);
    d.HorizLines.print(add);
    return lines;
}

bool InsideTree(const TPixelLine& l) {
    return l.from.x >= 10 && l.from.x <= 110 && l.to.x >= 10 && l.to.x <= 110;
}
} // namespace

TEST(TreeLevels, RangeOfDistancesAndSimilarities) {
    // The last position's level joins nothing and is never looked at.
    TLevelRange distance = TreeLevelRange(TreeOf(5, {1, 2, 3, 4}, {0.2, 0.7, 0.4, 9}));
    EXPECT_EQ(distance.MinLevel, 0.7);
    EXPECT_EQ(distance.MaxLevel, 0);
    TLevelRange similarity = TreeLevelRange(TreeOf(6, {1, 2, 3, 4}, {0.2, 0.7, 0.4, -9}));
    EXPECT_EQ(similarity.MinLevel, 0.2);
    EXPECT_EQ(similarity.MaxLevel, 0.7);
    EXPECT_DOUBLE_EQ(NormalizedLevel(distance, 0.2), 0.5 / 0.7);
    EXPECT_DOUBLE_EQ(NormalizedLevel(similarity, 0.4), 0.4);
    // A range of no span puts its junctions at the root end instead of dividing by zero.
    TLevelRange flat = TreeLevelRange(TreeOf(6, {1, 2}, {0.7}));
    EXPECT_EQ(NormalizedLevel(flat, 0.7), 0.0);
    TLevelRange zeroDistances = TreeLevelRange(TreeOf(5, {1, 2, 3}, {0, -0.5}));
    EXPECT_EQ(NormalizedLevel(zeroDistances, 0), 0.0);
    EXPECT_EQ(NormalizedLevel(zeroDistances, -0.5), 1.0);
}

TEST(TreeScale, MapPointRoundsHalvesToEvenAndFlips) {
    TTreeScale s = RoundScale(2);
    EXPECT_EQ(s.FactX, 100);
    EXPECT_EQ(s.FactY, 20);
    // Label anchors of rows 1 and 2: 20 x 0.875 = 17.5 and 20 x 1.875 = 37.5 round to even.
    EXPECT_EQ(s.MapPoint(1.01, 2.125).x, 111);
    EXPECT_EQ(s.MapPoint(1.01, 2.125).y, 23);
    EXPECT_EQ(s.MapPoint(1.01, 1.125).y, 43);
    TTreeScale f = RoundScale(2, true, 3);
    const double xs[] = {0, 1, 1.01, 1.2, 0.8};
    const int flipped[] = {130, 30, 11, 30, 50};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.MapPoint(xs[i], 2).x, flipped[i]) << xs[i];
    EXPECT_EQ(f.MapPoint(0, 2).y, 20 + 5 - 3);
}

TEST(TreeScale, ScrollBarOnlyForTallTreesAndReachesTheLastRow) {
    EXPECT_FALSE(TreeScrollBar(20, 20, 400).visible); // exactly fills the box
    TTreeScrollBar bar = TreeScrollBar(30, 20, 400);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.maximum, 580);
    EXPECT_EQ(bar.smallStep, 20);
    EXPECT_EQ(bar.largeStep, 100);
    // At the maximum the last row lies one pitch below the top margin.
    TTreeScale s = RoundScale(30, false, bar.maximum);
    EXPECT_EQ(s.MapPoint(1, 1).y, 25);
    EXPECT_THROW(TreeScrollBar(30, 0, 400), ElmkException);
}

TEST(Dendrogram, TwoOtusOfADistanceTree) {
    TDendrogram d = LayoutDendrogram(TreeOf(5, {2, 1}, {0.3}), RoundScale(2));
    EXPECT_EQ(Listing(d), (std::vector<std::string>{
                              "Vertical lines",
                              "# 1 x: 10 y1: 25 y2: 45 HTU:  0 nTU:2 ancHoriz#:0   1   2 ",
                              "Horizontal lines",
                              "# 1 x1: 10 x2:110 y: 25 HTU:  1 TU:2 ",
                              "# 2 x1: 10 x2:110 y: 45 HTU:  1 TU:1 ",
                          }));
    EXPECT_EQ(d.treeLines.size(), 3u); // two branches and the node; no root stem
    EXPECT_EQ(d.axis.from.x, 10);
    EXPECT_EQ(d.axis.from.y, 7);
    EXPECT_EQ(d.axis.to.x, 110);
    ASSERT_EQ(d.ticks.size(), 6u);
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(d.ticks[size_t(t)].from.x, 10 + 20 * t);
        EXPECT_EQ(d.ticks[size_t(t)].to.x, 10 + 20 * t);
        EXPECT_EQ(d.ticks[size_t(t)].to.y, 12);
    }
}

TEST(Dendrogram, TwoOtusOfASimilarityTreeHaveNoSpanButNoNaN) {
    TDendrogram d = LayoutDendrogram(TreeOf(6, {2, 1}, {0.7}), RoundScale(2));
    EXPECT_EQ(d.VertLines.Line(1).X, 10);
    EXPECT_EQ(d.HorizLines.Line(1).x2, 110);
}

TEST(Dendrogram, HighestSimilarityJunctionStandsAtTheOtus) {
    TDendrogram d = LayoutDendrogram(TreeOf(6, {1, 2, 3}, {0.9, 0.4}), RoundScale(3));
    EXPECT_EQ(Listing(d), (std::vector<std::string>{
                              "Vertical lines",
                              "# 1 x:110 y1: 25 y2: 45 HTU:  3 nTU:2 ancHoriz#:0   1   2 ",
                              "# 2 x: 10 y1: 35 y2: 65 HTU:  0 nTU:2 ancHoriz#:0   3   4 ",
                              "Horizontal lines",
                              "# 1 x1:110 x2:110 y: 25 HTU:  1 TU:1 ",
                              "# 2 x1:110 x2:110 y: 45 HTU:  1 TU:2 ",
                              "# 3 x1: 10 x2:110 y: 35 HTU:  2 TU:-1 ",
                              "# 4 x1: 10 x2:110 y: 65 HTU:  2 TU:3 ",
                          }));
}

TEST(Dendrogram, EqualLevelsAtALocalMaximumJoinAtOneNode) {
    TTree_mx tree = FourBranchTree();
    TDendrogram d = LayoutDendrogram(tree, RoundScale(6));
    EXPECT_EQ(Listing(d), (std::vector<std::string>{
                              "Vertical lines",
                              "# 1 x: 90 y1: 45 y2:105 HTU:  5 nTU:4 ancHoriz#:0   1   2   3   4 ",
                              "# 2 x: 50 y1: 75 y2:125 HTU:  8 nTU:2 ancHoriz#:0   5   6 ",
                              "# 3 x: 10 y1: 25 y2:100 HTU:  0 nTU:2 ancHoriz#:0   7   8 ",
                              "Horizontal lines",
                              "# 1 x1: 90 x2:110 y: 45 HTU:  1 TU:2 ",
                              "# 2 x1: 90 x2:110 y: 65 HTU:  1 TU:3 ",
                              "# 3 x1: 90 x2:110 y: 85 HTU:  1 TU:4 ",
                              "# 4 x1: 90 x2:110 y:105 HTU:  1 TU:5 ",
                              "# 5 x1: 50 x2: 90 y: 75 HTU:  2 TU:-1 ",
                              "# 6 x1: 50 x2:110 y:125 HTU:  2 TU:6 ",
                              "# 7 x1: 10 x2:110 y: 25 HTU:  3 TU:1 ",
                              "# 8 x1: 10 x2: 50 y:100 HTU:  3 TU:-2 ",
                          }));
    auto clusters = FitClusters(tree);
    for (int k = 1; k <= d.VertLines.Count(); ++k)
        EXPECT_EQ(NodeOTUs(d, k), clusters->Geti(k).MembersText()) << "node " << k;
}

TEST(Dendrogram, NegativeDistanceIsClampedToTheOtus) {
    TDendrogram d = LayoutDendrogram(TreeOf(5, {1, 2, 3}, {0.4, -0.2}), RoundScale(3));
    EXPECT_EQ(Listing(d), (std::vector<std::string>{
                              "Vertical lines",
                              "# 1 x:110 y1: 45 y2: 65 HTU:  4 nTU:2 ancHoriz#:0   1   2 ",
                              "# 2 x: 10 y1: 25 y2: 55 HTU:  0 nTU:2 ancHoriz#:0   3   4 ",
                              "Horizontal lines",
                              "# 1 x1:110 x2:110 y: 45 HTU:  1 TU:2 ",
                              "# 2 x1:110 x2:110 y: 65 HTU:  1 TU:3 ",
                              "# 3 x1: 10 x2:110 y: 25 HTU:  2 TU:1 ",
                              "# 4 x1: 10 x2:110 y: 55 HTU:  2 TU:-1 ",
                          }));
    for (const TPixelLine& l : d.treeLines)
        EXPECT_TRUE(InsideTree(l));
}

TEST(Dendrogram, NodesFollowTheFitWhereClampingMakesLevelsMeet) {
    // Distances 0 and -0.2 both land at x = 1; they still join as two nodes, in the fit's order.
    TTree_mx tree = TreeOf(5, {1, 2, 3, 4}, {0.4, 0, -0.2});
    TDendrogram d = LayoutDendrogram(tree, RoundScale(4));
    auto clusters = FitClusters(tree);
    ASSERT_EQ(d.VertLines.Count(), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(NodeOTUs(d, k), clusters->Geti(k).MembersText()) << "node " << k;
    EXPECT_EQ(d.VertLines.Line(1).X, 110);
    EXPECT_EQ(d.VertLines.Line(2).X, 110);
}

TEST(Dendrogram, LabelsOrNumbers) {
    TTreeScale s = RoundScale(2);
    TDendrogram named = LayoutDendrogram(TreeOf(5, {2, 1}, {0.3}, {"gorf", "gorm"}), s);
    ASSERT_EQ(named.labels.size(), 2u);
    EXPECT_EQ(named.labels[0].text, "gorm"); // OTU 2, entry 1
    EXPECT_EQ(named.labels[1].text, "gorf");
    EXPECT_EQ(named.labels[0].anchor.x, 111);
    EXPECT_EQ(named.labels[0].anchor.y, 23);
    EXPECT_EQ(named.labels[1].anchor.y, 43);
    TDendrogram numbered = LayoutDendrogram(TreeOf(5, {2, 1}, {0.3}), s);
    EXPECT_EQ(numbered.labels[0].text, "2");
    EXPECT_EQ(numbered.labels[1].text, "1");

    Ticoords right = LabelTopLeft({111, 23}, 40, 3, false);
    EXPECT_EQ(right.x, 114);
    EXPECT_EQ(right.y, 17);
    TDendrogram flipped = LayoutDendrogram(TreeOf(5, {2, 1}, {0.3}), RoundScale(2, true));
    EXPECT_EQ(flipped.labels[0].anchor.x, 30);
    EXPECT_EQ(LabelTopLeft(flipped.labels[0].anchor, 40, 3, true).x, 30 - 40 - 3);
    // Flipped, the root lies right of the OTUs.
    EXPECT_EQ(flipped.HorizLines.Line(1).x1, 130);
    EXPECT_EQ(flipped.HorizLines.Line(1).x2, 30);
}

TEST(Dendrogram, ScrollingMovesAxisAndTreeTogether) {
    TDendrogram still = LayoutDendrogram(FourBranchTree(), RoundScale(6));
    TDendrogram scrolled = LayoutDendrogram(FourBranchTree(), RoundScale(6, false, 15));
    EXPECT_EQ(scrolled.axis.from.y, still.axis.from.y - 15);
    for (int k = 1; k <= still.HorizLines.Count(); ++k)
        EXPECT_EQ(scrolled.HorizLines.Line(k).Y, still.HorizLines.Line(k).Y - 15);
    EXPECT_EQ(scrolled.VertLines.Line(3).y1, still.VertLines.Line(3).y1 - 15);
}
