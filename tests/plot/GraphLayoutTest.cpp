#include "plot/layout/GraphLayout.h"
#include "PlotTestTrees.h"
#include "plot/layout/FindSegment.h"

#include <gtest/gtest.h>

namespace {
// Node 2 has one child, node 3.
TAdditiveTree SingleChildTree() {
    return NexusTree("(((1:1,2:1):1):1,3:3);");
}

// 100 pixels per unit of x from -0.02 (pixel 10), so x lies at nearest(100 x) + 12; rows 20
// pixels apart below a 5-pixel margin, so row Y of n lies at 20 (n + 1 - Y) + 5.
TGraphLayout Layout(const TAdditiveTree& tree, TGraphTexts texts = {}, bool flipped = false) {
    return LayoutGraph(tree, GraphScale(tree.nTreeOTUs, 142, 20, 10, 5, flipped), texts);
}

struct V {
    int X, y1, y2, HTU, parentHoriz;
};
struct H {
    int x1, x2, Y, HTU, TU;
};

void ExpectSegments(const TGraphLayout& g, std::vector<V> vert, std::vector<H> horiz) {
    ASSERT_EQ(g.d.VertLines.Count(), int(vert.size()));
    for (int k = 1; k <= g.d.VertLines.Count(); ++k) {
        const TVertLine& v = g.d.VertLines.Line(k);
        const V& e = vert[size_t(k) - 1];
        EXPECT_EQ(std::vector<int>({v.X, v.y1, v.y2, v.HTU, v.parentHoriz}),
                  std::vector<int>({e.X, e.y1, e.y2, e.HTU, e.parentHoriz}))
            << "vertical " << k;
    }
    ASSERT_EQ(g.d.HorizLines.Count(), int(horiz.size()));
    for (int k = 1; k <= g.d.HorizLines.Count(); ++k) {
        const THorizLine& h = g.d.HorizLines.Line(k);
        const H& e = horiz[size_t(k) - 1];
        EXPECT_EQ(std::vector<int>({h.x1, h.x2, h.Y, h.HTU, h.TU}),
                  std::vector<int>({e.x1, e.x2, e.Y, e.HTU, e.TU}))
            << "horizontal " << k;
    }
}
} // namespace

TEST(GraphLayout, WorkedTreeSegments) {
    // Depth 3: the inner node at x = 2/3 (pixel 79), the tips at 1 (112). OTUs 1, 2, 3 on rows
    // 3, 2, 1 (pixels 25, 45, 65); the inner node at row 2.5 (35).
    TGraphLayout g = Layout(NexusTree("((1:1,2:1):2,3:3);"));
    EXPECT_FALSE(g.cladogram);
    ExpectSegments(
        g, {{12, 35, 65, 0, 0}, {79, 25, 45, 1, 1}},
        {{12, 79, 35, 0, -1}, {79, 112, 25, 1, 1}, {79, 112, 45, 1, 2}, {12, 112, 65, 0, 3}});
}

TEST(GraphLayout, RootStemIsDrawnButIsNoBranch) {
    // The root's own length (1 of a depth of 4) puts every node a quarter further right; its stem
    // has no parent to pick, so it is no segment.
    TGraphLayout g = Layout(NexusTree("((1:1,2:1):2,3:3):1;"));
    ExpectSegments(
        g, {{37, 35, 65, 0, 0}, {87, 25, 45, 1, 1}},
        {{37, 87, 35, 0, -1}, {87, 112, 25, 1, 1}, {87, 112, 45, 1, 2}, {37, 112, 65, 0, 3}});
    bool stem = false;
    for (const TPixelLine& l : g.d.treeLines)
        stem = stem || (l.from.x == 37 && l.to.x == 12 && l.from.y == 50 && l.to.y == 50);
    EXPECT_TRUE(stem);
}

TEST(GraphLayout, EasedProportionAlongABranch) {
    TGraphLayout g = Layout(NexusTree("((1:1,2:1):2,3:3);"));
    struct Case {
        int x;
        double p;
    } cases[] = {{12, 0}, {37, 0.1}, {62, 0.5}, {87, 0.9}, {112, 1}};
    for (const Case& c : cases) {
        TTreePoint hit;
        ASSERT_TRUE(FindSegment(g.d.HorizLines, g.d.VertLines, c.x, 67, hit, EasedProportion));
        EXPECT_FALSE(hit.vertical);
        EXPECT_EQ(hit.number, 4);
        EXPECT_NEAR(hit.proportion, c.p, 1e-12) << c.x;
    }
    THorizLine empty{40, 40, 10, 0, 1};
    EXPECT_EQ(EasedProportion(empty, 40), 1.0); // drawn where its child is
}

TEST(GraphLayout, SingleChildNodesKeepTheirNumbers) {
    // Node 2 has one child, node 3; both get a vertical segment, so segment m stays HTU m.
    TGraphLayout g = Layout(SingleChildTree());
    ExpectSegments(g, {{12, 35, 65, 0, 0}, {45, 35, 35, 1, 1}, {79, 25, 45, 2, 2}},
                   {{12, 45, 35, 0, -1},
                    {45, 79, 35, 1, -2},
                    {79, 112, 25, 2, 1},
                    {79, 112, 45, 2, 2},
                    {12, 112, 65, 0, 3}});
}

TEST(GraphLayout, ZeroLengthBranchIsItsNodesOwn) {
    // The inner node sits on the root: its branch has no length, yet it is the inner node's
    // parentHoriz, not OTU 3's branch or any other.
    TGraphLayout g = Layout(NexusTree("(3:1,(1:1,2:1):0);"));
    ExpectSegments(
        g, {{12, 25, 55, 0, 0}, {12, 45, 65, 1, 2}},
        {{12, 112, 25, 0, 3}, {12, 12, 55, 0, -1}, {12, 112, 45, 1, 1}, {12, 112, 65, 1, 2}});
    TTreePoint hit;
    ASSERT_TRUE(FindSegment(g.d.HorizLines, g.d.VertLines, 12, 55, hit, EasedProportion));
    EXPECT_EQ(hit.number, 2);
    EXPECT_EQ(hit.proportion, 1.0); // the inner node's shape, not the root's
}

TEST(GraphLayout, DepthZeroIsACladogramWithTipsAtOne) {
    // Edges down to the farthest tip: root 2, inner node 1, so x = 0, 0.5 (pixel 62) and 1.
    TGraphLayout g = Layout(NexusTree("((1:0,2:0):0,3:0);"));
    EXPECT_TRUE(g.cladogram);
    ExpectSegments(
        g, {{12, 35, 65, 0, 0}, {62, 25, 45, 1, 1}},
        {{12, 62, 35, 0, -1}, {62, 112, 25, 1, 1}, {62, 112, 45, 1, 2}, {12, 112, 65, 0, 3}});
}

TEST(GraphLayout, LabelsNumbersAndFlip) {
    TStringList otu{"a", "b", "c"}, translate{"A", "B"};
    TGraphTexts texts{false, false, &otu, &translate};
    TGraphLayout g = Layout(NexusTree("((1:1,2:1):2,3:3);"), texts);
    ASSERT_EQ(g.tipLabels.size(), 3u);
    EXPECT_EQ(g.tipLabels[0].text, "A");
    EXPECT_EQ(g.tipLabels[1].text, "B");
    EXPECT_EQ(g.tipLabels[2].text, "c"); // no translation for OTU 3
    EXPECT_EQ(g.tipLabels[2].anchor.x, 112);
    EXPECT_EQ(g.tipLabels[2].anchor.y, 65);
    EXPECT_TRUE(g.htuNumbers.empty());

    texts = {true, true, nullptr, nullptr};
    g = Layout(NexusTree("(((1:1,2:1):1,4:2):1,3:3);"), texts);
    std::vector<std::string> tips, nodes;
    for (const TTreeLabel& l : g.tipLabels)
        tips.push_back(l.text);
    for (const TTreeLabel& l : g.htuNumbers)
        nodes.push_back(l.text);
    EXPECT_EQ(tips, std::vector<std::string>({"1", "2", "4", "3"}));
    EXPECT_EQ(nodes, std::vector<std::string>({"2", "3"})); // not the root's 1

    // Flipped, x becomes 1.2 - x: the root at pixel 132, the tips at 32.
    g = Layout(NexusTree("((1:1,2:1):2,3:3);"), {}, true);
    EXPECT_EQ(g.d.VertLines.Line(1).X, 132);
    EXPECT_EQ(g.d.HorizLines.Line(4).x1, 132);
    EXPECT_EQ(g.d.HorizLines.Line(4).x2, 32);
    TTreePoint hit;
    ASSERT_TRUE(FindSegment(g.d.HorizLines, g.d.VertLines, 107, 65, hit, EasedProportion));
    EXPECT_NEAR(hit.proportion, 0.1, 1e-12);
}
