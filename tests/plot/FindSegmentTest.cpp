#include "plot/layout/FindSegment.h"
#include "PlotTestTrees.h"

#include <gtest/gtest.h>

namespace {
struct Click {
    int x, y;
    bool found;
    bool vertical;
    int number;
    double proportion; // branches only
    int hx, hy;        // the snapped pixel
};

void Check(const TDendrogram& d, const Click& c) {
    TTreePoint hit;
    bool found = FindSegment(d.HorizLines, d.VertLines, c.x, c.y, hit);
    SCOPED_TRACE(testing::Message() << "click at " << c.x << "," << c.y);
    ASSERT_EQ(found, c.found);
    if (!found) return;
    EXPECT_EQ(hit.vertical, c.vertical);
    EXPECT_EQ(hit.number, c.number);
    if (!c.vertical) {
        EXPECT_DOUBLE_EQ(hit.proportion, c.proportion);
    }
    EXPECT_EQ(hit.x, c.hx);
    EXPECT_EQ(hit.y, c.hy);
}
} // namespace

// The segments of FourBranchTree: node 1 at x 90 from y 45 to 105 with branches at 45, 65, 85 and
// 105 to x 110; branch 5 from node 2 (x 50) to node 1 at y 75; node 3 at x 10 from y 25 to 100.
TEST(FindSegment, TolerancesJunctionsAndSnapping) {
    TDendrogram d = LayoutDendrogram(FourBranchTree(), RoundScale(6));
    const Click clicks[] = {
        {94, 55, true, true, 1, 0, 90, 75}, // 4 pixels right of node 1: the node, snapped
        {86, 55, true, true, 1, 0, 90, 75}, // 4 pixels left
        {95, 55, false, false, 0, 0, 0, 0}, // 5 pixels away: nothing
        {85, 55, false, false, 0, 0, 0, 0},
        {90, 65, true, false, 2, 0.0, 90, 65},   // where a branch leaves the node: the branch
        {90, 75, true, false, 5, 1.0, 90, 75},   // where the branch into the node ends
        {100, 49, true, false, 1, 0.5, 100, 45}, // 4 pixels below a branch
        {100, 50, false, false, 0, 0, 0, 0},     // 5 pixels below
        {12, 40, true, true, 3, 0, 10, 62},      // (25 + 100) div 2 truncates
        {30, 100, true, false, 8, 0.5, 30, 100},
        {120, 45, false, false, 0, 0, 0, 0}, // beyond the branch's child end
    };
    for (const Click& c : clicks)
        Check(d, c);
}

TEST(FindSegment, FlippedProportionsRunFromTheParentEnd) {
    TDendrogram d = LayoutDendrogram(FourBranchTree(), RoundScale(6, true));
    // Flipped, node 1 stands at x 50 and the OTUs at x 30.
    const Click clicks[] = {
        {50, 45, true, false, 1, 0.0, 50, 45},
        {45, 45, true, false, 1, 0.25, 45, 45},
        {30, 45, true, false, 1, 1.0, 30, 45},
        {54, 55, true, true, 1, 0, 50, 75},
    };
    for (const Click& c : clicks)
        Check(d, c);
}

TEST(FindSegment, ScrolledTreeIsPickedWhereItIsDrawn) {
    TDendrogram d = LayoutDendrogram(FourBranchTree(), RoundScale(6, false, 15));
    Check(d, {94, 40, true, true, 1, 0, 90, 60});
    Check(d, {100, 30, true, false, 1, 0.5, 100, 30});
}

TEST(FindSegment, BranchOfNoLengthGivesItsParentNode) {
    // The highest similarity junction stands at the OTUs: its branches have no length.
    TDendrogram d = LayoutDendrogram(TreeOf(6, {1, 2, 3}, {0.9, 0.4}), RoundScale(3));
    Check(d, {110, 25, true, false, 1, 0.0, 110, 25});
    Check(d, {112, 35, true, true, 1, 0, 110, 35});
}

// A point laid out afresh keeps its segment and proportion: a node goes to the middle of its bar,
// a branch point to the pixel of its proportion (straight or eased); a vanished segment moves
// nothing.
TEST(FindSegment, ResnapPutsPointsBackOnTheirSegments) {
    THorizLines horiz;
    horiz.Add(std::make_unique<THorizLine>(THorizLine{100, 200, 40, 1, 1}));
    TVertLines vert;
    auto v = std::make_unique<TVertLine>();
    v->X = 100;
    v->y1 = 20;
    v->y2 = 61;
    vert.Add(std::move(v));
    struct Case {
        TTreePoint p;
        TBranchProportion rule;
        int x, y;
    } cases[] = {
        {{true, 1, 1.0, 7, 7}, LinearProportion, 100, 40},
        {{false, 1, 0.25, 7, 7}, LinearProportion, 125, 40},
        {{false, 1, 0.1, 7, 7}, EasedProportion, 125, 40},
        {{false, 2, 0.5, 7, 7}, LinearProportion, 7, 7},
    };
    for (Case c : cases) {
        ResnapPoint(c.p, horiz, vert, c.rule);
        EXPECT_EQ(c.p.x, c.x);
        EXPECT_EQ(c.p.y, c.y);
    }
}
