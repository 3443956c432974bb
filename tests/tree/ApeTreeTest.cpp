// The fitted tree as Newick text with R's ape node numbers: hand-worked trees of both kinds,
// names that need quotes, and a caterpillar far deeper than any recursion could go.
#include "tree/ApeTree.h"
#include "tree/TreeFile.h"
#include "tree/TreePrune.h"

#include <gtest/gtest.h>

namespace {

const TTipName kLetters = [](int k) { return std::string(1, char('A' + k - 1)); };

// A Newick text built as the workspace builds a tree file's tree: tips keep their OTU numbers.
TAdditiveTree Additive(const std::string& newick) {
    TAdditiveTree tree;
    tree.TreeRoot = ReadNewickTrees(newick).build(0);
    NumberInnerNodes(*tree.TreeRoot);
    CollectTreeDescriptors(tree);
    return tree;
}

TEST(ApeTree, AdditiveTreeNumbersTipsInTextOrderAndNodesInPreorder) {
    // HTU 1 is the root, HTU 2 the node (2,3), HTU 3 the node (4,5).
    const TApeTree t = ApeTreeOfAdditive(Additive("((2:1,3:1.5):0.25,(4:2,5:1):1,1:3);"), kLetters);
    EXPECT_EQ(t.newick, "((B:1,C:1.5)'HTU 2':0.25,(D:2,E:1)'HTU 3':1,A:3)'HTU 1';\n");
    EXPECT_EQ(t.nTips, 5);
    EXPECT_EQ(t.otuNode, (std::vector<int>{5, 1, 2, 3, 4}));
    EXPECT_EQ(t.htuNode, (std::vector<int>{6, 7, 8}));
}

TEST(ApeTree, UltrametricTreeFromClusterRuns) {
    // Positions hold OTUs 2, 1, 4, 3; junction levels (heights) 1, 3, 2.
    TTree_mx mx(5, 4);
    const int otus[] = {2, 1, 4, 3};
    const double levels[] = {1, 3, 2, 0};
    for (int p = 1; p <= 4; ++p)
        mx.putILi(otus[p - 1], levels[p - 1], p);
    auto order = std::make_shared<const TSetOrder>(std::vector<int>{2, 1, 4, 3});
    TSet_matrix clusters(3, 4);
    clusters.Geti(1).SetRun(order, 1, 2);
    clusters.Geti(2).SetRun(order, 3, 4);
    clusters.Geti(3).SetRun(order, 1, 4);
    const TApeTree t = ApeTreeOfUltrametric(mx, clusters, kLetters);
    EXPECT_EQ(t.newick, "((B:1,A:1)'HTU 1':2,(D:2,C:2)'HTU 2':1)'HTU 3';\n");
    EXPECT_EQ(t.otuNode, (std::vector<int>{2, 1, 4, 3}));
    EXPECT_EQ(t.htuNode, (std::vector<int>{6, 7, 5}));

    // Type 6 levels are similarities: no lengths. Sets the fit did not form have no node.
    TTree_mx similar(6, 4);
    for (int p = 1; p <= 4; ++p)
        similar.putILi(otus[p - 1], levels[p - 1], p);
    TSet_matrix flat(3, 4);
    flat.Geti(3).SetRun(order, 1, 4);
    const TApeTree f = ApeTreeOfUltrametric(similar, flat, kLetters);
    EXPECT_EQ(f.newick, "(B,A,D,C)'HTU 3';\n");
    EXPECT_EQ(f.htuNode, (std::vector<int>{0, 0, 5}));
}

TEST(ApeTree, NamesOutsideLettersDigitsAndUnderscoreAreQuoted) {
    const struct {
        const char* name;
        const char* written;
    } cases[] = {{"P_serratus", "P_serratus"},
                 {"T._savana", "T._savana"},
                 {"Homo sapiens", "'Homo sapiens'"},
                 {"O'Brien", "'O''Brien'"},
                 {"a,b", "'a,b'"},
                 {"(x)", "'(x)'"},
                 {"c:1", "'c:1'"},
                 {"", "''"},
                 {"[note]", "'[note]'"},
                 {"semi;", "'semi;'"}};
    for (const auto& c : cases)
        EXPECT_EQ(NewickName(c.name), c.written) << c.name;
}

TEST(ApeTree, QuotedNamesReadBackAsWritten) {
    const std::vector<std::string> names = {"Homo sapiens", "O'Brien", "a,b", "x_y"};
    const TTipName name = [&](int k) { return names[size_t(k - 1)]; };
    const TApeTree t = ApeTreeOfAdditive(Additive("((1:1,2:1):1,(3:1,4:1):1);"), name);
    const std::unique_ptr<Tnode> top = ReadNewickTrees(t.newick).build(0);
    std::vector<std::string> read;
    for (const Tnode* n : PreorderFrom(top->descend.get()))
        if (!n->descend) read.push_back(n->name);
    EXPECT_EQ(read, names);
}

TEST(ApeTree, DeepCaterpillarIsWrittenWithoutRecursion) {
    const int n = 100000;
    std::string text(size_t(n - 1), '(');
    text += "1:1";
    for (int i = 2; i <= n; ++i)
        text += "," + std::to_string(i) + ":1)" + (i < n ? ":1" : "");
    const TApeTree t =
        ApeTreeOfAdditive(Additive(text + ";"), [](int k) { return "t" + std::to_string(k); });
    EXPECT_EQ(t.nTips, n);
    EXPECT_EQ(t.otuNode[0], 1);
    EXPECT_EQ(t.otuNode[size_t(n - 1)], n);
    EXPECT_EQ(t.htuNode[0], n + 1);                 // the root
    EXPECT_EQ(t.htuNode[size_t(n - 2)], 2 * n - 1); // the innermost node, last in preorder
    EXPECT_EQ(t.newick.substr(0, 12), "((((((((((((");
    EXPECT_EQ(t.newick.substr(t.newick.size() - 20), ",t100000:1)'HTU 1';\n");
}

} // namespace
