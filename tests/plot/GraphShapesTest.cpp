#include "plot/layout/GraphLayout.h"
#include "plot/layout/GraphPath.h"
#include "plot/layout/GraphStart.h"
#include "plot/layout/TreePoints.h"
#include "plot/layout/TreeSelection.h"
#include "session/Workspace.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {
struct GraphData {
    const char* folder;
    const char* data;
    const char* tree;
    int nHTUs;
    std::vector<int> parents; // parent HTU of HTU 2, 3, ..., read off the tree by hand
    int from, to;             // two OTUs in sister subtrees
    std::vector<int> nodes;   // the nodes their path passes, in order
};

// Group means of the apes on their midpoint-rooted NJ tree
// ((5,6),((2,1),(3,4))): HTU 2 = (5,6), 3 = ((2,1),(3,4)), 4 = (2,1), 5 = (3,4).
const GraphData kApes{"apes", "apes-means.lmk", "apes-nj.nex", 5, {1, 1, 3, 3}, 2, 3, {4, 3, 5}};
// bird orders: (((1,2),((3,4),5)),(6,...)): HTU 2 = ((1,2),((3,4),5)), 3 = (1,2),
// 4 = ((3,4),5), 5 = (3,4), 6 = (6, ...).
const GraphData kBirds{"birds", "birds-sim.lmk", "birds.nex", 22, {1, 2, 2, 4, 1}, 1,
                       6,       {3, 2, 1, 6}};

class GraphShapes : public ::testing::TestWithParam<GraphData> {
protected:
    void SetUp() override {
        const GraphData& c = GetParam();
        std::string dir = std::string(ARBOLIN_SHARED_DIR) + "/data/" + c.folder + "/";
        if (!std::ifstream(dir + c.data)) GTEST_SKIP() << "shared data not found: " << dir;
        ws.openData(dir + c.data);
        ws.openAdditiveTree(dir + c.tree);
        ws.consensus();
        ws.fit();
        ASSERT_TRUE(ws.HTUList && ws.HTUWeightMatrix);
        in = {ws.WeightMatrix.get(), ws.HTUWeightMatrix.get(),
              TShapeInputs{ws.RefSpecimen.get(), ws.PrincipalWarps.get(), ws.UniformBasis.get(),
                           ws.LInverse.get(), ws.BendingEnergies.get(), ws.RefOriginal.get(),
                           ws.RefRotation.get()}};
        g = LayoutGraph(ws.AdditiveTree,
                        GraphScale(ws.AdditiveTree.nTreeOTUs, 600, 16, 10, 10, false), {});
    }

    TSpecimen Mapped(const Txy& W) const {
        TSpecimen T(ws.nLM, 2);
        MappedShape(in, W, T);
        return T;
    }

    TSpecimen ShapeAt(bool vertical, int number, double p) const {
        TVect s;
        PointWeights(vertical, number, p, g.d.HorizLines, in, s, kGraphPlotHTUOffset);
        Txy W(ws.nLM + 3);
        ScoresToCoefficients(in, s, W);
        return Mapped(W);
    }

    void ExpectEstimate(const TSpecimen& T, int htu, const std::string& what) const {
        const TSpecimen& e = (*ws.HTUList)[htu - 1];
        for (int i = 1; i <= ws.nLM; ++i) {
            EXPECT_NEAR(T.GetXY(i).x, e.GetXY(i).x, 1e-9) << what << " landmark " << i;
            EXPECT_NEAR(T.GetXY(i).y, e.GetXY(i).y, 1e-9) << what << " landmark " << i;
        }
    }

    // The branch whose child is the node that is HTU k.
    int BranchAbove(int k) const {
        for (int h = 1; h <= g.d.HorizLines.Count(); ++h)
            if (g.d.HorizLines.Line(h).TU == 1 - k) return h;
        return 0;
    }

    Workspace ws{[](const std::string&) {}};
    TTreeShapeInputs in;
    TGraphLayout g;
};
} // namespace

TEST_P(GraphShapes, ShapeAtNodeKIsHtuEstimateK) {
    const GraphData& c = GetParam();
    ASSERT_EQ(g.d.VertLines.Count(), c.nHTUs);
    ASSERT_EQ(ws.HTUList->Count(), c.nHTUs);
    for (int k = 1; k <= c.nHTUs; ++k)
        ExpectEstimate(ShapeAt(true, k, 0), k, "node " + std::to_string(k));
    // The ends of the branches above nodes 2, 3, ...: the node at 1, its parent at 0.
    for (size_t i = 0; i < c.parents.size(); ++i) {
        int k = int(i) + 2, h = BranchAbove(k);
        ASSERT_NE(h, 0) << k;
        ExpectEstimate(ShapeAt(false, h, 1.0), k, "child end above " + std::to_string(k));
        ExpectEstimate(ShapeAt(false, h, 0.0), c.parents[i],
                       "parent end above " + std::to_string(k));
    }
}

TEST_P(GraphShapes, StartingFormIsTheNodesEstimate) {
    const GraphData& c = GetParam();
    TGraphStart start(ws.nLM);
    ToggleStartingForm(start, g.d.VertLines);
    EXPECT_EQ(ComputeStart(start, in), 1);
    ExpectEstimate(Mapped(start.StartCoeffs), 1, "root");
    const TVertLine& v = g.d.VertLines.Line(c.nHTUs);
    ASSERT_TRUE(PressOnStart(start, start.StartPoint.x, start.StartPoint.y));
    ASSERT_TRUE(ReleaseStart(start, v.X, v.y1, g.d.VertLines));
    EXPECT_EQ(ComputeStart(start, in), c.nHTUs);
    ExpectEstimate(Mapped(start.StartCoeffs), c.nHTUs, "last node");
}

TEST_P(GraphShapes, SequenceBetweenSisterSubtreesPassesTheirCommonNode) {
    const GraphData& c = GetParam();
    auto point = [&](int otu) {
        return NamedGraphPoint("otu:" + std::to_string(otu), g.d, ws.AdditiveTree.nTreeOTUs, {});
    };
    TTreeSelection sel(ws.nLM);
    StartSequenceMode(sel);
    sel.SeqList =
        GraphPathBetween(point(c.from), point(c.to), g.d.HorizLines, g.d.VertLines, ws.nLM);
    std::vector<int> nodes;
    for (const auto& f : *sel.SeqList)
        if (f->Vert) nodes.push_back(f->Num);
    EXPECT_EQ(nodes, c.nodes);
    ComputeShapes(sel, g.d.HorizLines, in, kGraphPlotHTUOffset);
    for (const auto& f : *sel.SeqList)
        if (f->Vert)
            ExpectEstimate(Mapped(f->Coeff), f->Num, "frame at node " + std::to_string(f->Num));
    // Start, the start of its branch, each node with the start of the branch taken from it, end.
    EXPECT_EQ(sel.SeqList->Count(), 2 + 2 * int(c.nodes.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(SharedData, GraphShapes, ::testing::Values(kApes, kBirds),
                         [](const auto& info) { return std::string(info.param.folder); });
