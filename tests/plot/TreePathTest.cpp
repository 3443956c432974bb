#include "plot/layout/TreePath.h"
#include "PlotTestTrees.h"

#include <gtest/gtest.h>

namespace {
constexpr int kLM = 4;

std::unique_ptr<TVisFrame> Frame(bool vert, int num, int x, int y, double prop) {
    auto f = std::make_unique<TVisFrame>(kLM);
    f->Vert = vert;
    f->Num = num;
    f->X = x;
    f->Y = y;
    f->Prop = prop;
    return f;
}

std::vector<std::string> Listing(const TVisSeqList& seq) {
    std::vector<std::string> lines;
    seq.print([&](const std::string& l) { lines.push_back(l); });
    return lines;
}

struct PathCase {
    const char* what;
    bool startVert;
    int startNum;
    bool endVert;
    int endNum;
    bool reached;
};
} // namespace

class TreePath : public ::testing::Test {
protected:
    TTree_mx tree = FourBranchTree();
    std::unique_ptr<TSet_matrix> clusters = FitClusters(tree);

    // Marks start and end (content pixels) on the tree scrolled by `scroll` and builds the path.
    bool Path(TVisSeqList& seq, std::unique_ptr<TVisFrame> start, std::unique_ptr<TVisFrame> end,
              int scroll = 0) {
        TDendrogram d = LayoutDendrogram(tree, RoundScale(6, false, scroll));
        seq.Add(std::move(start));
        seq.Add(std::move(end));
        return BuildPath(seq, d.HorizLines, d.VertLines, *clusters, scroll);
    }
};

TEST_F(TreePath, DescendsThroughNodesAndBranchStarts) {
    // From the middle of the branch above node 2 to the middle of OTU 4's branch.
    const std::vector<std::string> expected = {
        "Frame  1: Horiz nLM=4 Num=8 X=30 Y=100 prop=  0.5000 ok=0",
        "Frame  2: Vert  nLM=4 Num=2 X=50 Y=100 prop=  1.0000 ok=0",
        "Frame  3: Horiz nLM=4 Num=5 X=50 Y=75 prop=  0.0000 ok=0",
        "Frame  4: Vert  nLM=4 Num=1 X=90 Y=75 prop=  1.0000 ok=0",
        "Frame  5: Horiz nLM=4 Num=3 X=90 Y=85 prop=  0.0000 ok=0",
        "Frame  6: Horiz nLM=4 Num=3 X=100 Y=85 prop=  0.5000 ok=0",
    };
    for (int scroll : {0, 15}) {
        TVisSeqList seq;
        EXPECT_TRUE(
            Path(seq, Frame(false, 8, 30, 100, 0.5), Frame(false, 3, 100, 85, 0.5), scroll));
        EXPECT_EQ(Listing(seq), expected) << "scroll " << scroll;
    }
}

TEST_F(TreePath, FromTheRootTakesTheBranchHoldingTheEnd) {
    TVisSeqList seq;
    EXPECT_TRUE(Path(seq, Frame(true, 3, 10, 62, 0), Frame(false, 6, 100, 125, 0.5)));
    EXPECT_EQ(Listing(seq), (std::vector<std::string>{
                                "Frame  1: Vert  nLM=4 Num=3 X=10 Y=62 prop=  0.0000 ok=0",
                                "Frame  2: Horiz nLM=4 Num=8 X=10 Y=100 prop=  0.0000 ok=0",
                                "Frame  3: Vert  nLM=4 Num=2 X=50 Y=100 prop=  1.0000 ok=0",
                                "Frame  4: Horiz nLM=4 Num=6 X=50 Y=125 prop=  0.0000 ok=0",
                                "Frame  5: Horiz nLM=4 Num=6 X=100 Y=125 prop=  0.5000 ok=0",
                            }));
}

TEST_F(TreePath, InsertsNothingUnlessTheEndLiesBelow) {
    const PathCase cases[] = {
        {"same branch", false, 3, false, 3, true},
        {"same node", true, 1, true, 1, true},
        {"other subtree", true, 1, false, 6, false},
        {"end on the branch above the start node", true, 1, false, 5, false},
        {"end above the start", false, 1, true, 2, false},
        {"start on an OTU's branch", false, 7, false, 6, false},
    };
    for (const PathCase& c : cases) {
        TVisSeqList seq;
        EXPECT_EQ(Path(seq, Frame(c.startVert, c.startNum, 0, 0, 0.2),
                       Frame(c.endVert, c.endNum, 0, 0, 0.7)),
                  c.reached)
            << c.what;
        EXPECT_EQ(seq.Count(), 2) << c.what;
    }
}

TEST(VisFrames, PrintAndInsertBeforeLast) {
    TVisSeqList seq;
    seq.Add(Frame(true, 1, 2, 3, 1));
    seq.Add(Frame(false, 9, 4, 5, 0.125));
    seq.InsertBeforeLast(Frame(false, 7, 6, 7, 0));
    EXPECT_EQ(seq[1].Num, 7);
    EXPECT_EQ(seq[2].Num, 9);
    std::vector<std::string> lines;
    seq[2].print([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Frame Horiz nLM=4 Num=9 X=4 Y=5 prop=  0.1250 ok=0"}));
    EXPECT_EQ(seq[0].Coeff.n(), kLM + 3);
}
