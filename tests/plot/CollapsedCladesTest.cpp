#include "plot/layout/CollapsedClades.h"
#include "PlotTestTrees.h"
#include "plot/layout/CladeAt.h"
#include "plot/layout/Dendrogram.h"
#include "plot/layout/GraphLayout.h"
#include "plot/layout/GraphStart.h"
#include "plot/layout/LayoutShift.h"
#include "plot/layout/SegmentIndex.h"

#include <gtest/gtest.h>

namespace {
// The clades of FourBranchTree: node 1 holds the tips at positions 1 .. 4, node 2 those at
// 1 .. 5, node 3 (the root) all six.
const std::vector<TClade> kFourBranch = {{1, 4, 2}, {1, 5, 3}, {0, 5, 0}};
// A chain of single children under the root (as "(((1,2)),3)"): node 2 and node 3 hold the
// same two tips.
const std::vector<TClade> kChain = {{0, 2, 0}, {0, 1, 1}, {0, 1, 2}};

std::string States(const TCollapsedLayout& c) {
    std::string s;
    for (TCladeState state : c.state)
        s += state == TCladeState::Drawn ? 'D' : state == TCladeState::Collapsed ? 'C' : 'I';
    return s;
}

std::vector<bool> Flags(std::initializer_list<int> bits) {
    std::vector<bool> flags;
    for (int b : bits)
        flags.push_back(b != 0);
    return flags;
}

std::vector<std::string> Listing(const TDendrogram& d) {
    std::vector<std::string> lines;
    AddProc add = [&](const std::string& l) { lines.push_back(l); };
    d.VertLines.print(add);
    d.HorizLines.print(add);
    for (const TPixelLine& l : d.treeLines)
        add(std::to_string(l.from.x) + "," + std::to_string(l.from.y) + " " +
            std::to_string(l.to.x) + "," + std::to_string(l.to.y));
    for (const TTreeLabel& t : d.labels)
        add(t.text + " @" + std::to_string(t.anchor.x) + "," + std::to_string(t.anchor.y));
    for (const TTriangle& t : d.triangles)
        add(t.label.text + " @" + std::to_string(t.label.anchor.x) + "," +
            std::to_string(t.label.anchor.y));
    add("axis " + std::to_string(d.axis.from.x) + "," + std::to_string(d.axis.from.y));
    return lines;
}
} // namespace

TEST(CollapsedClades, RowsAndStatesOfEveryCase) {
    struct Case {
        const char* name;
        const std::vector<TClade>& clades;
        int nTips;
        std::set<int> collapsed;
        int nRows;
        std::vector<double> rows;
        std::vector<int> hiddenBy;
        std::string states;
        std::vector<int> triangles;
    };
    const double third = 1.0 / 3;
    // clang-format off
    const Case cases[] = {
        {"none", kFourBranch, 6, {}, 6, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, "DDD", {}},
        // four tips in two rows, spread evenly
        {"inner node", kFourBranch, 6, {1}, 4, {1, 2, 2 + third, 2 + 2 * third, 3, 4},
         {0, 1, 1, 1, 1, 0}, "CDD", {1}},
        // the outer triangle holds the inner one, which stays collapsed inside it
        {"nested", kFourBranch, 6, {1, 2}, 3, {1, 2, 2.25, 2.5, 2.75, 3}, {0, 2, 2, 2, 2, 2},
         "ICD", {2}},
        {"root", kFourBranch, 6, {3}, 2, {1, 1.2, 1.4, 1.6, 1.8, 2}, {3, 3, 3, 3, 3, 3}, "IIC",
         {3}},
        {"unknown node", kFourBranch, 6, {0, 4, 99}, 6, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0},
         "DDD", {}},
        // a clade of two tips keeps its two rows
        {"single child", kChain, 3, {3}, 3, {1, 2, 3}, {3, 3, 0}, "DDC", {3}},
        {"single child's parent", kChain, 3, {2, 3}, 3, {1, 2, 3}, {2, 2, 0}, "DCI", {2}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCollapsedLayout got = CollapseClades(c.clades, c.nTips, c.collapsed);
        EXPECT_EQ(got.nRows, c.nRows);
        ASSERT_EQ(got.tipRow.size(), c.rows.size());
        for (size_t k = 0; k < c.rows.size(); ++k)
            EXPECT_DOUBLE_EQ(got.tipRow[k], c.rows[k]) << "tip " << k;
        EXPECT_EQ(got.hiddenBy, c.hiddenBy);
        EXPECT_EQ(States(got), c.states);
        EXPECT_EQ(got.triangles, c.triangles);
    }
}

TEST(CollapsedClades, TwoTrianglesSideBySideTakeTwoRowsEach) {
    // ((0,1,2),(3,4,5)) under the root: nodes 1 and 2, root 3.
    const std::vector<TClade> clades = {{0, 2, 3}, {3, 5, 3}, {0, 5, 0}};
    const TCollapsedLayout c = CollapseClades(clades, 6, {2, 1});
    EXPECT_EQ(c.nRows, 4);
    EXPECT_EQ(c.triangles, std::vector<int>({1, 2})); // top to bottom
    EXPECT_EQ(c.tipRow, std::vector<double>({1, 1.5, 2, 3, 3.5, 4}));
    EXPECT_EQ(c.firstRow(2), 3);
    EXPECT_EQ(c.lastRow(2), 4);
    EXPECT_EQ(c.rowY(1), 4); // the top row
}

TEST(CollapsedClades, TriangleLabels) {
    EXPECT_EQ(TriangleLabel(12), "12 tips");
    EXPECT_EQ(TriangleLabel(1), "1 tip");
}

TEST(CollapsedClades, CladesOfBothLayoutsFromTheirTrees) {
    const std::vector<TClade> dendrogram = DendrogramClades(FourBranchTree());
    ASSERT_EQ(dendrogram.size(), kFourBranch.size());
    const std::vector<TClade> graph = GraphClades(NexusTree("(((1:1,2:1):1):1,3:3);"));
    ASSERT_EQ(graph.size(), kChain.size());
    for (const auto& [got, want] : {std::pair{&dendrogram, &kFourBranch}, {&graph, &kChain}})
        for (size_t k = 0; k < want->size(); ++k) {
            EXPECT_EQ((*got)[k].first, (*want)[k].first) << k;
            EXPECT_EQ((*got)[k].last, (*want)[k].last) << k;
            EXPECT_EQ((*got)[k].parent, (*want)[k].parent) << k;
        }
    // the clades name the same tips as the segments do
    const TDendrogram d = LayoutDendrogram(FourBranchTree(), RoundScale(6));
    EXPECT_EQ(NodeOTUs(d, 1), " 2 3 4 5");
    EXPECT_EQ(NodeOTUs(d, 2), " 2 3 4 5 6");
}

TEST(CollapsedDendrogram, NoCollapsedCladeIsThePlainLayout) {
    const TTree_mx tree = FourBranchTree();
    const TCollapsedLayout none = CollapseClades(DendrogramClades(tree), 6, {});
    EXPECT_EQ(Listing(LayoutDendrogram(tree, RoundScale(6), &none)),
              Listing(LayoutDendrogram(tree, RoundScale(6))));
}

TEST(CollapsedDendrogram, WorkedTriangleSegmentsAndPicking) {
    // Node 1 collapsed: 4 rows, row r from the top at Y = 5 - r, pixel 20 (5 - Y) + 5. OTU 1 on
    // the top row (25), OTUs 2 .. 5 across rows 2 and 3 (45, 52, 58, 65), OTU 6 on row 4 (85).
    // Node 1 at x 0.8 (90), its bar 45 .. 65, its middle 55; the triangle's base at x 1 (110).
    const TTree_mx tree = FourBranchTree();
    const TCollapsedLayout c = CollapseClades(DendrogramClades(tree), 6, {1});
    const TDendrogram d = LayoutDendrogram(tree, RoundScale(c.nRows), &c);
    EXPECT_EQ(d.nRows, 4);
    ASSERT_EQ(d.triangles.size(), 1u);
    const TTriangle& t = d.triangles[0];
    EXPECT_EQ(std::vector<int>({t.node, t.tips, t.apex.x, t.apex.y, t.baseX, t.top, t.bottom}),
              std::vector<int>({1, 4, 90, 55, 110, 45, 65}));
    EXPECT_EQ(t.label.text, "4 tips");
    const int ys[] = {45, 52, 58, 65};
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(d.HorizLines.Line(b).Y, ys[b - 1]) << b;
    // node 2 joins node 1 (its middle row, 3.5: 55) and OTU 6 (85)
    const TVertLine& node2 = d.VertLines.Line(2);
    EXPECT_EQ(std::vector<int>({node2.X, node2.y1, node2.y2}), std::vector<int>({50, 55, 85}));
    EXPECT_EQ(d.hiddenHoriz, Flags({1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.hiddenVert, Flags({0, 0, 0}));
    ASSERT_EQ(d.labels.size(), 2u);
    EXPECT_EQ(d.labels[0].text, "1");
    EXPECT_EQ(d.labels[1].text, "6");
    ASSERT_EQ(d.hiddenTips.size(), 4u);
    EXPECT_EQ(d.hiddenTips[2].text, "4");
    EXPECT_EQ(d.hiddenTips[2].node, 1);
    // the drawn lines: node 3's two branches and bar, node 2's, the triangle's three
    EXPECT_EQ(d.treeLines.size(), 3u + 3u + 3u);

    // the hidden branch of OTU 3 is found by the plain search, not through the index
    const TSegmentIndex index =
        IndexSegments(d.HorizLines, d.VertLines, d.hiddenHoriz, d.hiddenVert);
    TTreePoint hit;
    ASSERT_TRUE(FindSegment(d.HorizLines, d.VertLines, 100, 52, hit));
    EXPECT_EQ(hit.number, 2);
    EXPECT_FALSE(FindSegmentIndexed(index, d.HorizLines, d.VertLines, 100, 52, hit));
    // the collapsed node itself is still picked, and so are the branches outside the triangle
    ASSERT_TRUE(FindSegmentIndexed(index, d.HorizLines, d.VertLines, 91, 50, hit));
    EXPECT_TRUE(hit.vertical);
    EXPECT_EQ(hit.number, 1);
    ASSERT_TRUE(FindSegmentIndexed(index, d.HorizLines, d.VertLines, 70, 56, hit));
    EXPECT_FALSE(hit.vertical);
    EXPECT_EQ(hit.number, 5);
    // clicks for collapsing: the triangle names its node, a bar its own
    EXPECT_EQ(CladeNodeAt(d, index, 100, 55), 1);
    EXPECT_EQ(CladeNodeAt(d, index, 100, 80), 0);
    EXPECT_EQ(CladeNodeAt(d, index, 51, 75), 2);
}

TEST(CollapsedGraph, TriangleReachesTheFurthestTip) {
    // Depth 3 (100 pixels per unit from -0.02: x at nearest(100 x) + 12): node 2 at 1/3 (45),
    // its tips at 2/3 (79), 1 (112) and 1/2 (62). Collapsed, its three tips take rows 1 and 2
    // (Y 3 and 2 of 3 rows: pixels 25 and 45), OTU 3 row 3 (65).
    const TAdditiveTree tree = NexusTree("((1:1,2:2,4:0.5):1,3:3);");
    const TCollapsedLayout c = CollapseClades(GraphClades(tree), 4, {2});
    TGraphTexts numbers;
    numbers.ShowOTUNumbers = true;
    const TGraphLayout g =
        LayoutGraph(tree, GraphScale(c.nRows, 142, 20, 10, 5, false), numbers, &c);
    ASSERT_EQ(g.d.triangles.size(), 1u);
    const TTriangle& t = g.d.triangles[0];
    EXPECT_EQ(std::vector<int>({t.node, t.tips, t.apex.x, t.apex.y, t.baseX, t.top, t.bottom}),
              std::vector<int>({2, 3, 45, 35, 112, 25, 45}));
    EXPECT_EQ(g.d.hiddenHoriz, Flags({0, 1, 1, 1, 0}));
    EXPECT_EQ(g.d.hiddenVert, Flags({0, 0}));
    ASSERT_EQ(g.tipLabels.size(), 1u);
    EXPECT_EQ(g.tipLabels[0].text, "3");
    EXPECT_EQ(g.tipLabels[0].anchor.y, 65);
    EXPECT_EQ(g.d.hiddenTips.size(), 3u);
    // the plain layout again once nothing is collapsed
    const TCollapsedLayout none = CollapseClades(GraphClades(tree), 4, {});
    const TGraphLayout plain = LayoutGraph(tree, GraphScale(4, 142, 20, 10, 5, false), {});
    EXPECT_EQ(Listing(LayoutGraph(tree, GraphScale(4, 142, 20, 10, 5, false), {}, &none).d),
              Listing(plain.d));
}

TEST(CollapsedGraph, NodesInsideATriangleAreNeitherDrawnNorPicked) {
    // node 2 holds node 3; collapsing node 2 hides node 3's bar and its HTU number
    const TAdditiveTree tree = NexusTree("(((1:1,2:1):1,4:2):1,3:3);");
    const TCollapsedLayout c = CollapseClades(GraphClades(tree), 4, {2});
    TGraphTexts texts;
    texts.ShowHTUNumbers = true;
    const TGraphLayout g = LayoutGraph(tree, GraphScale(c.nRows, 142, 20, 10, 5, false), texts, &c);
    EXPECT_EQ(g.d.hiddenVert, Flags({0, 0, 1}));
    ASSERT_EQ(g.htuNumbers.size(), 1u); // node 2's; the root has none
    EXPECT_EQ(g.htuNumbers[0].text, "2");
    // the starting form is not dropped on node 3 through the index of the drawn segments
    const TVertLine& node3 = g.d.VertLines.Line(3);
    const TSegmentIndex index =
        IndexSegments(g.d.HorizLines, g.d.VertLines, g.d.hiddenHoriz, g.d.hiddenVert);
    for (const TSegmentIndex* through : {static_cast<const TSegmentIndex*>(nullptr), &index}) {
        TGraphStart start(3);
        start.StartDragging = true;
        const bool dropped =
            ReleaseStart(start, node3.X, (node3.y1 + node3.y2) / 2, g.d.VertLines, through);
        EXPECT_EQ(dropped, through == nullptr);
        EXPECT_EQ(start.StartPoint.number, dropped ? 3 : 0);
    }
}

TEST(ShiftedLayout, IsTheLayoutAtTheMovedMarginAndScroll) {
    const TTree_mx tree = FourBranchTree();
    const TCollapsedLayout c = CollapseClades(DendrogramClades(tree), 6, {1});
    TDendrogram moved = LayoutDendrogram(tree, RoundScale(c.nRows), &c);
    ShiftDendrogram(moved, -7, -13);
    TTreeScale s = RoundScale(c.nRows, false, 13);
    s.xMargin -= 7;
    EXPECT_EQ(Listing(moved), Listing(LayoutDendrogram(tree, s, &c)));

    const TAdditiveTree graph = NexusTree("(((1:1,2:1):1,4:2):1,3:3);");
    TGraphTexts texts;
    texts.ShowHTUNumbers = true;
    TGraphLayout g = LayoutGraph(graph, GraphScale(4, 142, 20, 10, 5, true), texts);
    ShiftGraph(g, 3, -40);
    TTreeScale gs = GraphScale(4, 142, 20, 10, 5, true, 40);
    gs.xMargin += 3;
    const TGraphLayout want = LayoutGraph(graph, gs, texts);
    EXPECT_EQ(Listing(g.d), Listing(want.d));
    for (const auto& [got, exp] :
         {std::pair{&g.tipLabels, &want.tipLabels}, {&g.htuNumbers, &want.htuNumbers}}) {
        ASSERT_EQ(got->size(), exp->size());
        for (size_t k = 0; k < got->size(); ++k)
            EXPECT_EQ(std::pair((*got)[k].anchor.x, (*got)[k].anchor.y),
                      std::pair((*exp)[k].anchor.x, (*exp)[k].anchor.y));
    }
}
