#include "TreeTestUtil.h"

#include "core/ElmkException.h"
#include "tree/CovarianceRows.h"
#include "tree/HTUTips.h"
#include "tree/NexusReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {
double Distance(const Tnode* n) {
    return n->NodeHeight + n->BLength;
}

// The distance from the root of the most recent common ancestor, by walking up the parents.
double CommonAncestorDistance(const Tnode* a, const Tnode* b) {
    std::set<const Tnode*> above;
    for (const Tnode* x = a; x; x = x->parent)
        above.insert(x);
    for (const Tnode* x = b; x; x = x->parent)
        if (above.count(x)) return Distance(x);
    return -1;
}

// Every row of a streamed covariance matrix, all columns.
std::vector<std::vector<double>> StreamedRows(const TAdditiveTree& tree, TCovariance which) {
    TCovarianceRows rows(tree, which);
    std::vector<std::vector<double>> all(size_t(rows.nRows()) + 1);
    for (int i = 1; i <= rows.nRows(); ++i) {
        all[size_t(i)].resize(size_t(rows.nCols()) + 1);
        rows.row(i, rows.nCols(), all[size_t(i)].data() + 1);
    }
    return all;
}

// Checks every covariance, of the matrices in memory and of the streamed rows, against the
// path lengths of the tree itself.
void ExpectCovariancesMatchPaths(const TAdditiveTree& tree) {
    std::map<int, const Tnode*> tips, htus;
    for (const Tnode* x : PreorderFrom(static_cast<const Tnode*>(tree.Root()))) {
        if (!x->descend)
            tips[x->ID] = x;
        else
            htus[1 - x->ID] = x;
    }
    int n = tree.nTreeOTUs;
    ASSERT_EQ(static_cast<int>(tips.size()), n);
    auto otu = StreamedRows(tree, TCovariance::OTU);
    auto htuOtu = StreamedRows(tree, TCovariance::HTUxOTU);
    auto htuHtu = StreamedRows(tree, TCovariance::HTUxHTU);
    for (auto& [i, a] : tips)
        for (auto& [j, b] : tips) {
            EXPECT_NEAR(tree.CovOTU().Getij(i, j), CommonAncestorDistance(a, b), 1e-12);
            EXPECT_EQ(tree.CovOTU().Getij(i, j), tree.CovOTU().Getij(j, i));
            EXPECT_EQ(otu[size_t(i)][size_t(j)], tree.CovOTU().Getij(i, j));
        }
    for (auto& [h, a] : htus) {
        for (auto& [j, b] : tips) {
            EXPECT_NEAR(tree.CovHTUxOTU().Getij(h, j), CommonAncestorDistance(a, b), 1e-12);
            EXPECT_EQ(htuOtu[size_t(h)][size_t(j)], tree.CovHTUxOTU().Getij(h, j));
        }
        for (auto& [g, b] : htus) {
            EXPECT_NEAR(tree.CovHTUxHTU().Getij(h, g), CommonAncestorDistance(a, b), 1e-12);
            EXPECT_EQ(htuHtu[size_t(h)][size_t(g)], tree.CovHTUxHTU().Getij(h, g));
        }
    }
    // One row for every HTU, nodes with one child among them, and at least n - 1: the HTU
    // numbers left over by multifurcations have rows and columns of zeros in both forms.
    const int rows = std::max(n - 1, static_cast<int>(htus.size()));
    ASSERT_EQ(tree.CovHTUxOTU().nRows(), rows);
    ASSERT_EQ(tree.CovHTUxHTU().nRows(), rows);
    for (int h = 1; h <= rows; ++h) {
        if (htus.count(h)) continue;
        for (int j = 1; j <= n; ++j) {
            EXPECT_EQ(htuOtu[size_t(h)][size_t(j)], 0);
            EXPECT_EQ(tree.CovHTUxOTU().Getij(h, j), 0);
        }
        for (int g = 1; g <= rows; ++g) {
            EXPECT_EQ(htuHtu[size_t(h)][size_t(g)], 0);
            EXPECT_EQ(htuHtu[size_t(g)][size_t(h)], 0);
            EXPECT_EQ(tree.CovHTUxHTU().Getij(h, g), 0);
        }
    }
}

// A caterpillar of n tips: (((1:1,2:1):1,3:1):1, ... n:1); nested n-1 deep.
std::string Caterpillar(int n) {
    std::string s(size_t(n - 1), '(');
    s += "1:1";
    for (int i = 2; i <= n; ++i)
        s += "," + std::to_string(i) + ":1)" + (i < n ? ":1" : "");
    return s + ";";
}
} // namespace

TEST(Descriptors, SmallTree) {
    std::vector<std::string> lines;
    TAdditiveTree t = ReadNexusString(NexusWith("((1:1,2:1):2,3:3);"), &lines);
    EXPECT_EQ(t.TipOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.JoinLevels, (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(t.TipDepths, (std::vector<double>{3, 3, 3}));
    EXPECT_EQ(t.JoinHTUs, (std::vector<int>{-2, -1, 0}));
    EXPECT_EQ(t.nTreeOTUs, 3);
    EXPECT_EQ(t.TreeMaxDepth, 3);
    EXPECT_EQ(t.NodeCounter, 3);
    EXPECT_EQ(t.nHTUs(), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "", "Tree descriptors:", "  OTU      Level     Height   HTU",
                         "    1     2.0000     3.0000    -2", "    2     0.0000     3.0000    -1",
                         "    3     0.0000     3.0000     0"}));
    const Tmatrix& c = t.CovOTU();
    EXPECT_EQ(c.comment(), "Phylogenetic OTU cov. matrix");
    EXPECT_EQ(c.kind(), Tkind::HalfsSymmetric);
    EXPECT_EQ(c.Getij(1, 1), 3);
    EXPECT_EQ(c.Getij(1, 2), 2);
    EXPECT_EQ(c.Getij(3, 1), 0);
    EXPECT_EQ(c.Getij(3, 2), 0);
    const Tmatrix& ho = t.CovHTUxOTU();
    EXPECT_EQ(ho.nRows(), 2);
    EXPECT_EQ(ho.Getij(2, 1), 2);
    EXPECT_EQ(ho.Getij(2, 2), 2);
    EXPECT_EQ(ho.Getij(2, 3), 0);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(ho.Getij(1, j), 0);
    const Tmatrix& hh = t.CovHTUxHTU();
    EXPECT_EQ(hh.Getij(1, 1), 0);
    EXPECT_EQ(hh.Getij(1, 2), 0);
    EXPECT_EQ(hh.Getij(2, 2), 2);
}

TEST(Descriptors, Layout) {
    TAdditiveTree t = ReadNexusString(NexusWith("((1:1,2:1):2,3:3);"));
    Tnode* inner = t.Root()->descend.get();
    EXPECT_EQ(inner->descend->y1, 3);
    EXPECT_EQ(inner->descend->sib->y1, 2);
    EXPECT_EQ(inner->sib->y1, 1);
    EXPECT_EQ(inner->ybar, 2.5);
    EXPECT_EQ(inner->x1, 0);
    EXPECT_EQ(inner->x2, 2);
    EXPECT_EQ(inner->first, 1);
    EXPECT_EQ(inner->sib->first, 3);
    EXPECT_EQ(inner->descend->sib->x2, 3);
    EXPECT_EQ(t.Root()->nTipsAbove, 3);
    EXPECT_EQ(inner->nTipsAbove, 2);
}

TEST(Descriptors, StarTree) {
    TAdditiveTree t = ReadNexusString(NexusWith("(1:1,2:1,3:1);"));
    EXPECT_EQ(t.JoinHTUs, (std::vector<int>{-1, -1, 0}));
    EXPECT_EQ(t.nHTUs(), 1);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(t.CovOTU().Getij(i, j), i == j ? 1 : 0);
    ExpectCovariancesMatchPaths(t);
}

TEST(Descriptors, DetailedListingPrintsTheCovariances) {
    std::vector<std::string> lines;
    ReadNexusString(NexusWith("((1:1,2:1):2,3:3);"), &lines, true);
    for (const char* title : {"Phylogenetic OTU cov. matrix", "Phylogenetic HTUxOTU cov. matrix",
                              "Phylogenetic HTUxHTU cov. matrix"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), title), 1) << title;
}

TEST(Descriptors, MultifurcationsAndUnevenTrees) {
    ExpectCovariancesMatchPaths(
        ReadNexusString(NexusWith("((1:1,2:2,(3:1,4:0.5):0.25):1,(5:3,6:1):0.5,7:2);")));
    // A node with one child joins no tips: its HTU number has no junction, yet its covariances
    // are those of its place in the tree.
    ExpectCovariancesMatchPaths(
        ReadNexusString(NexusWith("((1:1,2:2,((3:1,4:0.5):0.25):0.5):1,(5:3,6:1):0.5,7:2);")));
    // Binary with chains of single-child nodes: more HTUs than n - 1.
    ExpectCovariancesMatchPaths(ReadNexusString(
        NexusWith("((1:1,(((2:0.5,3:2):0.5):0.25):0.75):1,((4:1,(5:3):0):1.5):0.5);")));
}

TEST(Descriptors, DeepCaterpillarIsSafe) {
    // 10,000 nested levels: every walk must be free of recursion.
    const int n = 10000;
    long long before = Tnode::LiveCount();
    {
        NexusReader reader(Caterpillar(n));
        reader.readChar();
        TAdditiveTree t;
        t.TreeRoot = std::make_unique<Tnode>();
        Tnode* root = AddFirstChild(*t.TreeRoot);
        root->branchLength = t.TreeRoot->branchLength = "0";
        ParseTreeDescription(reader, root);
        Tnode* top = t.TreeRoot.get();
        EXPECT_EQ(CountTips(top), n);
        double maxDepth = 0;
        ComputeHeights(top, maxDepth);
        EXPECT_EQ(maxDepth, n - 1);
        int tips = 0, nodes = 0;
        LayoutTree(top, n, tips, nodes);
        EXPECT_EQ(nodes, n);
        t.nTreeOTUs = n;
        t.TipOrder.assign(n, 0);
        t.JoinLevels.assign(n, 0);
        t.TipDepths.assign(n, 0);
        t.JoinHTUs.assign(n, 0);
        CollectDescriptors(top, t);
        EXPECT_EQ(t.TipOrder[0], 1);
        EXPECT_EQ(t.TipOrder[n - 1], n);
        EXPECT_EQ(t.JoinLevels[0], n - 2);
        EXPECT_EQ(t.JoinHTUs[0], -(n - 1));
        EXPECT_EQ(Tnode::LiveCount(), before + 2 * n);
    }
    EXPECT_EQ(Tnode::LiveCount(), before);
}

TEST(Descriptors, DisposeTreeFreesEveryNodeOnce) {
    long long before = Tnode::LiveCount();
    TAdditiveTree t = ReadNexusString(NexusWith("((1:1,2:1):2,(3:1,4:1,5:1):1);"));
    EXPECT_EQ(Tnode::LiveCount(), before + 2 + 2 + 5);
    DisposeTree(t.TreeRoot);
    EXPECT_EQ(t.TreeRoot, nullptr);
    EXPECT_EQ(Tnode::LiveCount(), before);
    DisposeTree(t.TreeRoot);
    EXPECT_EQ(Tnode::LiveCount(), before);
}

TEST(Descriptors, BirdsCovariancesFollowThePaths) {
    std::string path = SharedData("birds/birds.nex");
    if (path.empty()) GTEST_SKIP() << "shared birds data not found";
    TAdditiveTree t;
    std::unique_ptr<TStringList> labels;
    ASSERT_TRUE(ReadNexusTree(path, t, labels, {}, false));
    EXPECT_EQ(t.nTreeOTUs, 23);
    EXPECT_EQ(t.nHTUs(), 22);
    EXPECT_EQ(labels->size(), 23u);
    EXPECT_EQ((*labels)[22], "Passeriformes");
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(t.TipOrder[size_t(i)], i + 1);
        EXPECT_NEAR(t.TipDepths[size_t(i)], 28, 1e-9);
    }
    EXPECT_NEAR(t.TreeMaxDepth, 28, 1e-9);
    ExpectCovariancesMatchPaths(t);
}

// The tips below each HTU, worked by hand: the root (HTU 1) over all five, (1,2) is HTU 2,
// (3,(4,5)) HTU 3 and (4,5) HTU 4.
TEST(HTUTips, FirstLastAndCountBelowEveryNode) {
    TAdditiveTree tree = ReadNexusString(NexusWith("((1:1,2:1):2,(3:1,(4:1,5:1):1):1);"));
    const std::vector<THTUTips> below = TipsBelowHTUs(tree);
    ASSERT_EQ(below.size(), 4u);
    const THTUTips expected[] = {{1, 5, 5}, {1, 2, 2}, {3, 5, 3}, {4, 5, 2}};
    for (size_t h = 0; h < 4; ++h) {
        EXPECT_EQ(below[h].first, expected[h].first) << h + 1;
        EXPECT_EQ(below[h].last, expected[h].last) << h + 1;
        EXPECT_EQ(below[h].count, expected[h].count) << h + 1;
    }
    const std::vector<std::string> names = {"", "b", "c", "d", "e"};
    EXPECT_EQ(HTUTipLines(tree, [&](int k) { return names[size_t(k - 1)]; }),
              (std::vector<std::string>{"Tips below each HTU (the first and the last as drawn):",
                                        "  htu:1: 5 tips, otu:1 .. otu:5 (e)",
                                        "  htu:2: 2 tips, otu:1 .. otu:2 (b)",
                                        "  htu:3: 3 tips, otu:3 (c) .. otu:5 (e)",
                                        "  htu:4: 2 tips, otu:4 (d) .. otu:5 (e)"}));
}
