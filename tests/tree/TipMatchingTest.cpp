// Matching the tips of a tree to the specimens of the data, and pruning tips without data.
#include "TreeTestUtil.h"

#include "core/NumberFormat.h"
#include "tree/TipMatching.h"
#include "tree/TreeFile.h"
#include "tree/TreeNumbers.h"
#include "tree/TreePrune.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Names = std::vector<std::string>;

const Names kApes = {"Homo sapiens ", "Pan troglodytes ", "Gorilla gorilla ", "Pongo pygmaeus "};

std::string Canonical(const Tnode& node) {
    std::string text;
    if (node.descend) {
        text += "(";
        for (const Tnode* c = node.descend.get(); c; c = c->sib.get())
            text += (c == node.descend.get() ? "" : ",") + Canonical(*c);
        text += ")";
    } else {
        text += node.name;
    }
    if (node.parent && node.parent->parent)
        text += ":" + Format("%g", TreeStrToFloat(node.branchLength));
    return text;
}

// The tree of a Newick text after dropping the tips named in `drop`.
std::string Pruned(const std::string& newick, const std::set<std::string>& drop,
                   int* dropped = nullptr) {
    std::unique_ptr<Tnode> top = ReadNewickTrees(newick).build(0);
    int n = PruneTips(*top, [&](const Tnode& t) { return drop.count(t.name) > 0; });
    if (dropped) *dropped = n;
    // Parents and levels are set again.
    for (const Tnode* t : PreorderFrom(top->descend->descend.get()))
        EXPECT_EQ(t->level, t->parent->level + 1) << t->name;
    return Canonical(*top->descend);
}

} // namespace

TEST(TipMatching, NamesNumbersAndTranslate) {
    const TStringList translate = {"Pongo pygmaeus", "Homo sapiens", "Pan troglodytes",
                                   "Gorilla gorilla"};
    const TStringList otherNames = {"a", "b", "c", "d"};
    struct Case {
        const char* what;
        Names tips;
        const TStringList* translate;
        Names specimens;
        TTipMatchKind kind;
        bool viaTranslate, reordered;
        std::vector<int> otu;
    } cases[] = {
        {"exact names in another order",
         {"Pan troglodytes", "Homo sapiens", "Pongo pygmaeus", "Gorilla gorilla"},
         nullptr,
         kApes,
         TTipMatchKind::Name,
         false,
         false,
         {2, 1, 4, 3}},
        {"case and underscores",
         {"pan_troglodytes", "Homo sapiens", "PONGO_PYGMAEUS", "Gorilla gorilla"},
         nullptr,
         kApes,
         TTipMatchKind::NameLoose,
         false,
         false,
         {2, 1, 4, 3}},
        {"TRANSLATE names in another numbering",
         {"2", "3", "1", "4"},
         &translate,
         kApes,
         TTipMatchKind::Name,
         true,
         true,
         {1, 2, 4, 3}},
        {"TRANSLATE numbers that are the specimens' numbers",
         {"1", "2", "3", "4"},
         &translate,
         {"Pongo pygmaeus", "Homo sapiens", "Pan troglodytes", "Gorilla gorilla"},
         TTipMatchKind::Name,
         true,
         false,
         {1, 2, 3, 4}},
        {"TRANSLATE names none of which is a specimen: numbers",
         {"2", "3", "1", "4"},
         &otherNames,
         kApes,
         TTipMatchKind::Number,
         false,
         false,
         {2, 3, 1, 4}},
        {"data without names: numbers",
         {"2", "3", "1", "4"},
         &translate,
         {"", "", "", ""},
         TTipMatchKind::Number,
         false,
         false,
         {2, 3, 1, 4}},
        {"numbers without TRANSLATE",
         {"4", "3", "2", "1"},
         nullptr,
         kApes,
         TTipMatchKind::Number,
         false,
         false,
         {4, 3, 2, 1}},
        {"names that look like numbers in part",
         {"1a", "2", "3", "4"},
         nullptr,
         {"1a", "2", "3", "4"},
         TTipMatchKind::Name,
         false,
         false,
         {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        TTipMatch m = MatchTips(c.tips, c.translate, c.specimens);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.viaTranslate, c.viaTranslate) << c.what;
        EXPECT_EQ(m.translateReordered, c.reordered) << c.what;
        EXPECT_EQ(m.otu, c.otu) << c.what;
        EXPECT_TRUE(m.tipsWithoutSpecimen.empty() && m.matchesWhenPruned()) << c.what;
    }
}

TEST(TipMatching, MismatchesAreListed) {
    struct Case {
        const char* what;
        Names tips;
        Names specimens;
        std::string message;
    } cases[] = {
        {"a misspelt name",
         {"Homo sapiens", "Pan troglodytis", "Gorilla gorilla", "Pongo pygmaeus"},
         kApes,
         "The tips of the tree do not match the specimens of the data.\n"
         "1 tip without a specimen:\n"
         "  'Pan troglodytis' (did you mean 'Pan troglodytes'?)\n"
         "1 specimen without a tip:\n"
         "  'Pan troglodytes' (did you mean 'Pan troglodytis'?)"},
        {"a missing specimen and an extra tip too far from any name",
         {"Homo sapiens", "Pan troglodytes", "Gorilla gorilla", "Hylobates lar"},
         kApes,
         "The tips of the tree do not match the specimens of the data.\n"
         "1 tip without a specimen:\n"
         "  'Hylobates lar'\n"
         "1 specimen without a tip:\n"
         "  'Pongo pygmaeus'"},
        {"a specimen matched twice",
         {"Homo sapiens", "Pan troglodytes", "Gorilla gorilla", "Pongo pygmaeus", "homo_sapiens"},
         kApes,
         "The tips of the tree do not match the specimens of the data.\n"
         "Specimen 'Homo sapiens' is matched by 2 tips: 'Homo sapiens', 'homo_sapiens'"},
        {"a name of two specimens",
         {"a", "b"},
         {"a", "b", "a"},
         "The tips of the tree do not match the specimens of the data.\n"
         "2 specimens without a tip:\n"
         "  'a' (2 specimens)\n"
         "Tip 'a' names 2 specimens: 1, 3\n"
         "1 name is shared by several specimens:\n"
         "  'a': 2 specimens\n"
         "A tip stands for one specimen: give each specimen a name of its own, or average the "
         "specimens of each name with a group table (--groups FILE)."},
        {"several specimens of each species",
         {"T._savana", "T._ater"},
         {"T._savana", "T._savana", "T._ater", "T._savana", "T._ater", "Other"},
         "The tips of the tree do not match the specimens of the data.\n"
         "6 specimens without a tip:\n"
         "  'T._savana' (3 specimens)\n"
         "  'T._ater' (2 specimens)\n"
         "  'Other'\n"
         "Tip 'T._savana' names 3 specimens: 1, 2, 4\n"
         "Tip 'T._ater' names 2 specimens: 3, 5\n"
         "2 names are shared by several specimens:\n"
         "  'T._savana': 3 specimens\n"
         "  'T._ater': 2 specimens\n"
         "A tip stands for one specimen: give each specimen a name of its own, or average the "
         "specimens of each name with a group table (--groups FILE)."},
    };
    for (const auto& c : cases) {
        TTipMatch m = MatchTips(c.tips, nullptr, c.specimens);
        EXPECT_FALSE(m.matchesWhenPruned() && m.tipsWithoutSpecimen.empty()) << c.what;
        EXPECT_EQ(TipMismatchMessage(m, c.specimens), c.message) << c.what;
    }
    // A specimen without a name is listed by its number.
    const Names unnamed = {"a", "", "c"};
    EXPECT_EQ(TipMismatchMessage(MatchTips({"a", "c"}, nullptr, unnamed), unnamed),
              "The tips of the tree do not match the specimens of the data.\n"
              "1 specimen without a tip:\n"
              "  specimen 2 (no name)");
}

TEST(TipMatching, LongListsShowTheFirstTen) {
    Names tips, specimens;
    for (int k = 1; k <= 12; ++k) {
        tips.push_back(Format("tip%d", k));
        specimens.push_back(Format("specimen number %d", k));
    }
    std::string message = TipMismatchMessage(MatchTips(tips, nullptr, specimens), specimens);
    EXPECT_NE(message.find("12 tips without a specimen (the first 10):\n  'tip1'\n"),
              std::string::npos);
    EXPECT_NE(message.find("  'tip10'\n12 specimens without a tip (the first 10):\n"),
              std::string::npos);
    EXPECT_EQ(message.find("tip11"), std::string::npos);
    EXPECT_NE(message.find("'specimen number 10'"), std::string::npos);
    EXPECT_EQ(message.find("'specimen number 11'"), std::string::npos);
}

TEST(TipMatching, ExtraTipsCanBePruned) {
    TTipMatch m = MatchTips({"Homo sapiens", "Hylobates", "Pan troglodytes", "Gorilla gorilla",
                             "Pongo pygmaeus", "Macaca"},
                            nullptr, kApes);
    EXPECT_TRUE(m.matchesWhenPruned());
    EXPECT_EQ(m.tipsWithoutSpecimen, (std::vector<size_t>{1, 5}));
    EXPECT_EQ(m.otu, (std::vector<int>{1, 0, 2, 3, 4, 0}));
    // Numbers above the specimens are tips without data too, and keep their numbers.
    TTipMatch n = MatchTips({"1", "5", "2", "3", "4"}, nullptr, kApes);
    EXPECT_EQ(n.kind, TTipMatchKind::Number);
    EXPECT_EQ(n.tipsWithoutSpecimen, (std::vector<size_t>{1}));
    EXPECT_EQ(n.otu, (std::vector<int>{1, 5, 2, 3, 4}));
}

TEST(TipMatching, EditDistance) {
    const std::tuple<const char*, const char*, size_t> cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"abc", "abd", 1},
        {"abc", "ab", 1},
        {"ab", "abc", 1},
        {"abc", "cab", 2},
        {"kitten", "sitting", 3},
        {"pan troglodytis", "pan troglodytes", 1}};
    for (const auto& [a, b, d] : cases)
        EXPECT_EQ(EditDistance(a, b), d) << a << " " << b;
    EXPECT_EQ(LooseName("Pan_Troglodytes"), "pan troglodytes");
}

TEST(TreePrune, DroppedTipsJoinTheirBranches) {
    struct Case {
        const char* what;
        std::string newick;
        std::set<std::string> drop;
        std::string pruned;
        int dropped;
    } cases[] = {
        {"a tip whose sibling takes the parent's place",
         "((A:1,X:3):0.5,(B:1,C:2):1,D:4);",
         {"X"},
         "(A:1.5,(B:1,C:2):1,D:4)",
         1},
        {"a whole clade", "((X:1,Y:1):2,(A:1,B:1):1,C:1);", {"X", "Y"}, "((A:1,B:1):1,C:1)", 2},
        {"a chain of nodes left with one child each",
         "(((A:1,X:1):1,Y:1):1,(B:1,C:1):1);",
         {"X", "Y"},
         "(A:3,(B:1,C:1):1)",
         2},
        {"a root left with one inner child takes its children",
         "((A:1,B:2):5,X:1);",
         {"X"},
         "(A:1,B:2)",
         1},
        {"a multifurcation keeps its other children",
         "((A:1,X:1,B:1):1,C:1);",
         {"X"},
         "((A:1,B:1):1,C:1)",
         1},
        {"nodes with one child from the file stay",
         "(((A:1,B:1):1):1,X:1,C:1);",
         {"X"},
         "(((A:1,B:1):1):1,C:1)",
         1},
        {"nothing to drop", "((A:1,B:1):1,C:1);", {}, "((A:1,B:1):1,C:1)", 0},
    };
    for (const auto& c : cases) {
        int dropped = -1;
        EXPECT_EQ(Pruned(c.newick, c.drop, &dropped), c.pruned) << c.what;
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}

TEST(TreePrune, InnerNodesAreNumberedAgainAndNodesFreed) {
    long long before = Tnode::LiveCount();
    {
        std::unique_ptr<Tnode> top = ReadNewickTrees("((1:1,9:1):1,((2:1,3:1):1,8:1):1);").build(0);
        PruneTips(*top, [](const Tnode& t) { return t.ID > 3; });
        NumberInnerNodes(*top);
        std::vector<int> ids;
        for (const Tnode* n : PreorderFrom(top->descend->descend.get()))
            ids.push_back(n->ID);
        EXPECT_EQ(ids, (std::vector<int>{1, -1, 2, 3}));
        EXPECT_EQ(top->descend->ID, 0);
        EXPECT_EQ(Tnode::LiveCount(), before + 2 + 4);
    }
    EXPECT_EQ(Tnode::LiveCount(), before);
}

TEST(TreePrune, BranchLengthsAreAddedAsNumbers) {
    EXPECT_EQ(AddBranchLengths("20.8", "1"), "21.8");
    EXPECT_EQ(AddBranchLengths("1e-3", "0.5"), "0.501");
    EXPECT_EQ(AddBranchLengths("?", "1"), "?");
    SetDecimalChar(',');
    EXPECT_EQ(AddBranchLengths("0,25", "0.5"), "0.75");
    SetDecimalChar('.');
}
