#include "plot/layout/GraphPath.h"
#include "plot/layout/GraphLayout.h"
#include "plot/layout/GraphStart.h"
#include "plot/layout/TreeSelection.h"
#include "tree/NexusReader.h"

#include <gtest/gtest.h>

namespace {
// ((1:1,2:1):2,3:3) at 100 pixels per unit of x: vertical segments 1 (root: x 12, y 35 .. 65)
// and 2 (x 79, y 25 .. 45); branches 1 (to node 2, y 35), 2 and 3 (OTUs 1 and 2, from x 79 at
// y 25 and 45), 4 (OTU 3, from x 12 at y 65); the tips at x 112.
class WorkedGraph : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<TStringList> translate;
        ReadNexusText("#NEXUS\nBEGIN TREES;\n  TREE t = ((1:1,2:1):2,3:3);\nEND;\n", tree,
                      translate, {}, false);
        g = LayoutGraph(tree, GraphScale(3, 142, 20, 10, 5, false), {});
    }

    std::unique_ptr<TVisSeqList> Path(TTreePoint from, TTreePoint to) const {
        return GraphPathBetween(from, to, g.d.HorizLines, g.d.VertLines, 2);
    }

    // Each frame as "N2@35" (node 2, y 35) or "B4:12@65/0" (branch 4 at x 12, y 65, Prop 0).
    static std::vector<std::string> Frames(const TVisSeqList& seq) {
        std::vector<std::string> out;
        for (const auto& f : seq) {
            std::string s = (f->Vert ? "N" : "B") + std::to_string(f->Num);
            if (!f->Vert) s += ":" + std::to_string(f->X);
            s += "@" + std::to_string(f->Y);
            if (!f->Vert) s += "/" + std::to_string(int(f->Prop * 10));
            out.push_back(s);
        }
        return out;
    }

    TAdditiveTree tree;
    TGraphLayout g;
};

const TTreePoint kOtu1{false, 2, 1.0, 112, 25};
const TTreePoint kOtu2{false, 3, 1.0, 112, 45};
const TTreePoint kOtu3{false, 4, 1.0, 112, 65};
const TTreePoint kNode2{true, 2, 1.0, 79, 35};
} // namespace

TEST_F(WorkedGraph, PathClimbsToTheCommonNodeAndDescends) {
    using S = std::vector<std::string>;
    // OTU 1 up to the root and down to OTU 3: node 2 and the start of its branch, the root and
    // the start of OTU 3's branch.
    EXPECT_EQ(Frames(*Path(kOtu1, kOtu3)), S({"B2:112@25/10", "B2:79@25/0", "N2@35", "B1:12@35/0",
                                              "N1@50", "B4:12@65/0", "B4:112@65/10"}));
    // Down from OTU 3 to OTU 1.
    EXPECT_EQ(Frames(*Path(kOtu3, kOtu1)), S({"B4:112@65/10", "B4:12@65/0", "N1@50", "B1:12@35/0",
                                              "N2@35", "B2:79@25/0", "B2:112@25/10"}));
    // Sisters: up to node 2 only.
    EXPECT_EQ(Frames(*Path(kOtu1, kOtu2)),
              S({"B2:112@25/10", "B2:79@25/0", "N2@35", "B3:79@45/0", "B3:112@45/10"}));
    // From a node to a point below it, as on the tree plot: the node, then the branch start.
    EXPECT_EQ(Frames(*Path(kNode2, kOtu2)), S({"N2@35", "B3:79@45/0", "B3:112@45/10"}));
    // Nothing between two points of one branch, or a branch and the node just below it.
    TTreePoint early{false, 4, 0.1, 37, 65};
    EXPECT_EQ(Path(kOtu3, early)->Count(), 2);
    EXPECT_EQ(Path(early, kOtu3)->Count(), 2);
    EXPECT_EQ(Path({false, 1, 0.5, 45, 35}, kNode2)->Count(), 2);
    EXPECT_EQ(Path(kNode2, kNode2)->Count(), 2);
}

TEST_F(WorkedGraph, InsertedFramesScrollWithTheTree) {
    auto scrolled = std::make_unique<TVisSeqList>();
    scrolled->Add(std::make_unique<TVisFrame>(2));
    scrolled->Add(std::make_unique<TVisFrame>(2));
    (*scrolled)[0].Num = 2;
    (*scrolled)[1].Num = 3;
    BuildGraphPath(*scrolled, g.d.HorizLines, g.d.VertLines, 7);
    ASSERT_EQ(scrolled->Count(), 5);
    EXPECT_EQ((*scrolled)[1].Y, 25 + 7);
    EXPECT_EQ((*scrolled)[2].Y, 35 + 7);
    EXPECT_FALSE((*scrolled)[2].ok);
}

TEST_F(WorkedGraph, SequenceModeMarksAnyTwoPoints) {
    TTreeSelection sel(2);
    StartSequenceMode(sel);
    TPickRules rules = GraphPlotRules();
    EXPECT_EQ(ReleaseOnPlot(sel, 37, 66, g.d.HorizLines, g.d.VertLines, rules, 0),
              TTreeRelease::StartMarked);
    EXPECT_NEAR((*sel.SeqList)[0].Prop, 0.1, 1e-12);
    EXPECT_EQ(ReleaseOnPlot(sel, 104, 24, g.d.HorizLines, g.d.VertLines, rules, 0),
              TTreeRelease::PathBuilt);
    // OTU 3's branch up to the root, down through node 2 to OTU 1's branch.
    ASSERT_EQ(sel.SeqList->Count(), 7);
    // l = 25 / 33 of the way along 79 .. 112: l^2 / (l^2 + (1 - l)^2) = 625 / (625 + 64).
    EXPECT_NEAR((*sel.SeqList)[6].Prop, 625.0 / 689.0, 1e-12);

    StartPointMode(sel, g.d.VertLines, rules.rootFirst);
    EXPECT_EQ(sel.Selection.number, 1);
    EXPECT_EQ(sel.Selection.y, 50);
}

TEST_F(WorkedGraph, StartingFormMovesOnlyOntoNodes) {
    TGraphStart start(2);
    EXPECT_FALSE(PressOnStart(start, 12, 50)); // not shown yet
    EXPECT_TRUE(ToggleStartingForm(start, g.d.VertLines));
    EXPECT_EQ(start.StartPoint.number, 1); // the root, the middle of its bar
    EXPECT_EQ(start.StartPoint.x, 12);
    EXPECT_EQ(start.StartPoint.y, 50);
    EXPECT_TRUE(start.StartPending);
    start.StartPending = false;

    EXPECT_FALSE(PressOnStart(start, 15, 52)); // |dx| + |dy| = 5
    EXPECT_TRUE(PressOnStart(start, 14, 52));
    DragStartTo(start, 62, 65);
    EXPECT_FALSE(ReleaseStart(start, 62, 65, g.d.VertLines)); // OTU 3's branch
    EXPECT_TRUE(start.StartDragging);
    EXPECT_EQ(start.StartPoint.number, 1);
    EXPECT_FALSE(start.StartPending);
    EXPECT_FALSE(ReleaseStart(start, 100, 100, g.d.VertLines)); // nothing
    EXPECT_TRUE(ReleaseStart(start, 81, 28, g.d.VertLines));    // node 2's bar
    EXPECT_EQ(start.StartPoint.number, 2);
    EXPECT_TRUE(start.StartPoint.vertical);
    EXPECT_EQ(start.StartPoint.x, 79);
    EXPECT_EQ(start.StartPoint.y, 35);
    EXPECT_TRUE(start.StartPending);
    EXPECT_FALSE(start.StartDragging);

    EXPECT_FALSE(ToggleStartingForm(start, g.d.VertLines));
    EXPECT_FALSE(PressOnStart(start, 79, 35)); // hidden
    EXPECT_TRUE(ToggleStartingForm(start, g.d.VertLines));
    EXPECT_EQ(start.StartPoint.number, 2); // the last one comes back
}
