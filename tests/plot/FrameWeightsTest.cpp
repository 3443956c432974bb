#include "plot/layout/FrameWeights.h"
#include "PlotTestTrees.h"
#include "plot/layout/TreePath.h"
#include "plot/layout/TreeSelection.h"
#include "session/Workspace.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {
Tmatrix Rows(const char* name, std::vector<std::vector<double>> rows) {
    Tmatrix m(name, Tkind::Rectangular, int(rows.size()), int(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            m.Putij(int(i) + 1, int(j) + 1, rows[i][j]);
    return m;
}
} // namespace

TEST(FrameWeights, NodeRowsAndBranchMixes) {
    // Nodes: 1 = OTUs 1 and 2 (at x = 1), 2 = the root. Branch 3 runs from the root to node 1,
    // branch 4 from the root to OTU 3.
    TDendrogram d = LayoutDendrogram(TreeOf(6, {1, 2, 3}, {0.9, 0.4}), RoundScale(3));
    Tmatrix otu = Rows("w", {{1, 10}, {3, 20}, {8, 60}});
    Tmatrix htu = Rows("h", {{2, 15}, {5, 37.5}});
    TTreeShapeInputs in{&otu, &htu, {}};
    struct Case {
        bool vertical;
        int number;
        double p;
        double x, y;
    } cases[] = {
        {true, 2, 0.9, 5, 37.5},        // a node's own row, whatever the proportion
        {false, 4, 0.25, 5.75, 43.125}, // 0.75 x root + 0.25 x OTU 3
        {false, 3, 0.5, 3.5, 26.25},    // halfway from the root to node 1
        {false, 1, 1.0, 1, 10},         // the child end of OTU 1's branch
        {false, 1, 0.0, 2, 15},         // the parent end: node 1
    };
    for (const Case& c : cases) {
        TVect s;
        PointWeights(c.vertical, c.number, c.p, d.HorizLines, in, s);
        ASSERT_EQ(s.n(), 2);
        EXPECT_DOUBLE_EQ(s.geti(1), c.x) << c.number;
        EXPECT_DOUBLE_EQ(s.geti(2), c.y) << c.number;
    }
    TVect s;
    EXPECT_THROW(PointWeights(true, 3, 0, d.HorizLines, in, s), ElmkException);
    EXPECT_THROW(PointWeights(false, 5, 0, d.HorizLines, in, s), ElmkException);
}

// The apes group means on their UPGMA tree, as the main window leaves them after Fit.
class ApesShapes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string data = std::string(ARBOLIN_SHARED_DIR) + "/data/apes/";
        if (!std::ifstream(data + "apes-means.lmk")) GTEST_SKIP() << "shared apes data not found";
        ws.openData(data + "apes-means.lmk");
        ws.openUltrametricTree(data + "apes-upgma.vnx");
        ws.consensus();
        ws.fit();
        ASSERT_TRUE(ws.HTUList && ws.Clusters && ws.UniformBasis);
        in = {ws.WeightMatrix.get(), ws.HTUWeightMatrix.get(),
              TShapeInputs{ws.RefSpecimen.get(), ws.PrincipalWarps.get(), ws.UniformBasis.get(),
                           ws.LInverse.get(), ws.BendingEnergies.get(), ws.RefOriginal.get(),
                           ws.RefRotation.get()}};
        d = LayoutDendrogram(*ws.TreeMx, TreeScale(6, 500, 18, 10, 10, false));
    }

    // The shape of a row of scores, summed up here from the consensus and the warps: landmark i
    // moves by the scores times row i of the principal warps, plus the two uniform fields.
    std::vector<Tcoords> Expected(const TVect& s) const {
        const TSpecimen& c = *ws.RefSpecimen;
        const Tmatrix& E = *ws.PrincipalWarps;
        const Tmatrix& U = *ws.UniformBasis;
        int n = c.nLM(), m = n - 3;
        std::vector<Tcoords> t;
        for (int i = 1; i <= n; ++i) {
            Tcoords p = c.GetXY(i);
            for (int k = 1; k <= m; ++k) {
                p.x += s.geti(2 * k - 1) * E.Getij(i, k);
                p.y += s.geti(2 * k) * E.Getij(i, k);
            }
            double u1 = s.geti(2 * m + 1), u2 = s.geti(2 * m + 2);
            p.x += u1 * U.Getij(i, 1) + u2 * U.Getij(i, 2);
            p.y += u1 * U.Getij(n + i, 1) + u2 * U.Getij(n + i, 2);
            t.push_back(p);
        }
        return t;
    }

    std::vector<Tcoords> Row(const Tmatrix& m, int row) const {
        TVect s(m.nCols());
        for (int c = 1; c <= m.nCols(); ++c)
            s.Puti(c, m.Getij(row, c));
        return Expected(s);
    }

    TSpecimen ShapeAt(bool vertical, int number, double p) const {
        TVect s;
        PointWeights(vertical, number, p, d.HorizLines, in, s);
        Txy W(ws.nLM + 3);
        ScoresToCoefficients(in, s, W);
        TSpecimen T(ws.nLM, 2);
        MappedShape(in, W, T);
        return T;
    }

    Workspace ws{[](const std::string&) {}};
    TTreeShapeInputs in;
    TDendrogram d;
};

TEST_F(ApesShapes, NodesAreTheClustersOfTheFit) {
    ASSERT_EQ(d.VertLines.Count(), 5);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(NodeOTUs(d, k), ws.Clusters->Geti(k).MembersText()) << "node " << k;
    EXPECT_EQ(NodeOTUs(d, 1), " 5 6"); // the Pongo pair joins first
}

TEST_F(ApesShapes, ShapeAtANodeIsThatHtusEstimate) {
    ASSERT_EQ(ws.HTUList->Count(), 5);
    for (int k = 1; k <= 5; ++k) {
        TSpecimen T = ShapeAt(true, k, 0);
        const TSpecimen& estimate = (*ws.HTUList)[k - 1];
        std::vector<Tcoords> summed = Row(*ws.HTUWeightMatrix, k);
        for (int i = 1; i <= ws.nLM; ++i) {
            EXPECT_NEAR(T.GetXY(i).x, estimate.GetXY(i).x, 1e-9) << k << "," << i;
            EXPECT_NEAR(T.GetXY(i).y, estimate.GetXY(i).y, 1e-9) << k << "," << i;
            EXPECT_NEAR(T.GetXY(i).x, summed[size_t(i) - 1].x, 1e-9) << k << "," << i;
            EXPECT_NEAR(T.GetXY(i).y, summed[size_t(i) - 1].y, 1e-9) << k << "," << i;
        }
    }
}

TEST_F(ApesShapes, BranchPointMixesItsEnds) {
    const double p = 0.3;
    for (int h = 1; h <= d.HorizLines.Count(); ++h) {
        const THorizLine& line = d.HorizLines.Line(h);
        std::vector<Tcoords> parent = Row(*ws.HTUWeightMatrix, line.HTU);
        std::vector<Tcoords> child =
            line.TU < 0 ? Row(*ws.HTUWeightMatrix, -line.TU) : Row(*ws.WeightMatrix, line.TU);
        TSpecimen T = ShapeAt(false, h, p);
        for (int i = 1; i <= ws.nLM; ++i) {
            size_t j = size_t(i) - 1;
            EXPECT_NEAR(T.GetXY(i).x, (1 - p) * parent[j].x + p * child[j].x, 1e-9) << h;
            EXPECT_NEAR(T.GetXY(i).y, (1 - p) * parent[j].y + p * child[j].y, 1e-9) << h;
        }
    }
}

TEST_F(ApesShapes, SequenceFramesGetTheirShapesAndTheLastIsShown) {
    TTreeSelection sel(ws.nLM);
    StartSequenceMode(sel);
    // From the root to the middle of gorf's branch (OTU 1).
    const TVertLine& root = d.VertLines.Line(5);
    int gorf = 0;
    for (int h = 1; h <= d.HorizLines.Count(); ++h)
        if (d.HorizLines.Line(h).TU == 1) gorf = h;
    const THorizLine& branch = d.HorizLines.Line(gorf);
    ReleaseOnTree(sel, root.X + 2, (root.y1 + root.y2) / 2 + 3, d.HorizLines, d.VertLines,
                  *ws.Clusters, 0);
    ASSERT_EQ(ReleaseOnTree(sel, (branch.x1 + branch.x2) / 2, branch.Y, d.HorizLines, d.VertLines,
                            *ws.Clusters, 0),
              TTreeRelease::PathBuilt);
    // Root, the branch into Pan+Gorilla, that node, the branch into Gorilla, that node, the
    // start of gorf's branch, the end.
    ASSERT_EQ(sel.SeqList->Count(), 7);
    ComputeShapes(sel, d.HorizLines, in);
    for (const auto& f : *sel.SeqList)
        EXPECT_TRUE(f->ok);
    const TVisFrame& last = (*sel.SeqList)[6];
    for (int r = 1; r <= ws.nLM + 3; ++r)
        EXPECT_EQ(sel.CurrentCoeffs.GetXY(r).x, last.Coeff.GetXY(r).x);
    // A node and the start of the branch below it have one shape.
    const TVisFrame& node = (*sel.SeqList)[2];
    const TVisFrame& start = (*sel.SeqList)[3];
    ASSERT_TRUE(node.Vert && !start.Vert);
    for (int r = 1; r <= ws.nLM + 3; ++r)
        EXPECT_NEAR(node.Coeff.GetXY(r).y, start.Coeff.GetXY(r).y, 1e-12);
}
