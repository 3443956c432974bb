#include "plot/layout/TreeSelection.h"
#include "PlotTestTrees.h"

#include <gtest/gtest.h>

class TreeSelection : public ::testing::Test {
protected:
    TTree_mx tree = FourBranchTree();
    std::unique_ptr<TSet_matrix> clusters = FitClusters(tree);
    TDendrogram d = LayoutDendrogram(tree, RoundScale(6));
    TTreeSelection sel{4};

    TTreeRelease Release(int x, int y) {
        return ReleaseOnTree(sel, x, y, d.HorizLines, d.VertLines, *clusters, 0);
    }
};

TEST_F(TreeSelection, StartsWithTheIdentitySpline) {
    ASSERT_EQ(sel.CurrentCoeffs.n(), 7);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(sel.CurrentCoeffs.GetXY(r).x, 0);
        EXPECT_EQ(sel.CurrentCoeffs.GetXY(r).y, 0);
    }
    EXPECT_EQ(sel.CurrentCoeffs.GetXY(6).x, 1);
    EXPECT_EQ(sel.CurrentCoeffs.GetXY(7).y, 1);
}

TEST_F(TreeSelection, PointModeStartsOnTheRootAndDropsOnSegments) {
    StartPointMode(sel, d.VertLines);
    EXPECT_TRUE(sel.PointMode && sel.ShapePending && !sel.SequenceMode);
    EXPECT_TRUE(sel.Selection.vertical);
    EXPECT_EQ(sel.Selection.number, 3);
    EXPECT_EQ(sel.Selection.x, 10);
    EXPECT_EQ(sel.Selection.y, 62);
    sel.ShapePending = false;

    PressOnTree(sel, 14, 65); // 7 pixels from the circle's centre
    EXPECT_FALSE(sel.Dragging);
    EXPECT_EQ(Release(100, 47), TTreeRelease::Nothing);
    PressOnTree(sel, 13, 65);
    EXPECT_TRUE(sel.Dragging);
    DragTo(sel, 120, 10);
    EXPECT_EQ(Release(120, 10), TTreeRelease::Nothing); // over no segment: the drag goes on
    EXPECT_TRUE(sel.Dragging);
    EXPECT_FALSE(sel.ShapePending);
    EXPECT_EQ(Release(100, 47), TTreeRelease::PointDropped);
    EXPECT_FALSE(sel.Dragging);
    EXPECT_TRUE(sel.ShapePending);
    EXPECT_FALSE(sel.Selection.vertical);
    EXPECT_EQ(sel.Selection.number, 1);
    EXPECT_EQ(sel.Selection.proportion, 0.5);
    EXPECT_EQ(sel.Selection.y, 45);
}

TEST_F(TreeSelection, DraggedPointFollowsTheTreeLive) {
    StartPointMode(sel, d.VertLines);
    sel.ShapePending = false;
    PressOnTree(sel, 10, 62);
    ASSERT_TRUE(sel.Dragging);
    // over branch 1 (y 45, from x 90 to 110): the point takes its place and its shape is wanted
    DragAlongTree(sel, 100, 47, d.HorizLines, d.VertLines, LinearProportion);
    EXPECT_TRUE(sel.Dragging);
    EXPECT_TRUE(sel.ShapePending);
    EXPECT_FALSE(sel.Selection.vertical);
    EXPECT_EQ(sel.Selection.number, 1);
    EXPECT_EQ(sel.Selection.proportion, 0.5);
    EXPECT_EQ(sel.Selection.y, 45);
    // over nothing: the circle follows the pointer, the shape stays the branch's
    sel.ShapePending = false;
    DragAlongTree(sel, 120, 10, d.HorizLines, d.VertLines, LinearProportion);
    EXPECT_EQ(sel.Selection.x, 120);
    EXPECT_EQ(sel.Selection.y, 10);
    EXPECT_EQ(sel.Selection.number, 1);
    EXPECT_FALSE(sel.ShapePending);
    // no drag, no move
    sel.Dragging = false;
    DragAlongTree(sel, 100, 47, d.HorizLines, d.VertLines, LinearProportion);
    EXPECT_EQ(sel.Selection.x, 120);
    EXPECT_FALSE(sel.ShapePending);
}

TEST_F(TreeSelection, SequenceModeMarksStartThenEndAndBuildsThePath) {
    StartSequenceMode(sel);
    EXPECT_TRUE(sel.SequenceMode && sel.Marking && sel.ShapePending);
    EXPECT_EQ(Release(120, 10), TTreeRelease::Nothing); // a miss marks nothing
    EXPECT_EQ(Release(30, 100), TTreeRelease::StartMarked);
    EXPECT_EQ(Release(100, 85), TTreeRelease::PathBuilt);
    EXPECT_FALSE(sel.Marking);
    ASSERT_EQ(sel.SeqList->Count(), 6);
    EXPECT_FALSE(PressOnTree(sel, 30, 100)); // a built path stays
    EXPECT_EQ(Release(30, 100), TTreeRelease::Nothing);
    EXPECT_EQ(sel.SeqList->Count(), 6);
}

TEST_F(TreeSelection, PressOnAPathOfTwoFramesStartsMarkingAgain) {
    StartSequenceMode(sel);
    Release(100, 85);
    Release(102, 85); // same branch: nothing between
    ASSERT_EQ(sel.SeqList->Count(), 2);
    EXPECT_TRUE(PressOnTree(sel, 50, 75));
    EXPECT_TRUE(sel.Marking);
    EXPECT_EQ(sel.SeqList->Count(), 0);
    EXPECT_EQ(Release(50, 75), TTreeRelease::StartMarked); // the same press marks the start
}

TEST_F(TreeSelection, EmptySequenceShowsTheReferenceUndeformed) {
    StartSequenceMode(sel);
    sel.CurrentCoeffs.PutXY(1, {3, 4});
    ComputeShapes(sel, d.HorizLines, {});
    EXPECT_EQ(sel.CurrentCoeffs.GetXY(1).x, 0);
    EXPECT_EQ(sel.CurrentCoeffs.GetXY(6).x, 1);
    EXPECT_FALSE(sel.ShapePending);
}
