#include "TreeTestUtil.h"

#include "core/ElmkException.h"
#include "tree/TreeExport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
struct SmallFit {
    TAdditiveTree tree = ReadNexusString(NexusWith("((1:1,2:1):2,3:3);"));
    Tmatrix w{"Weight matrix", Tkind::Rectangular, 3, 2};
    TAdditiveFit fit = FitAdditiveTree(tree, w, false, nullptr, {});
};
} // namespace

TEST(TreeExport, ConnectionGraph) {
    SmallFit s;
    TempFolder dir;
    std::vector<std::string> lines;
    std::string path = dir.path("graph.vnx");
    SaveConnectionGraph(path, s.fit, {}, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(ReadFileText(path), ReadFileText(Fixture("graph.vnx")));
    EXPECT_EQ(lines, (std::vector<std::string>{"Saving graph to file: " + path}));
}

TEST(TreeExport, ContrastsAsVnxAndMatlab) {
    SmallFit s;
    TempFolder dir;
    TStringList translate{"a", "b", "c"};
    TStringList data{"x", "y", "z"};
    TOTULabels labels{&data, &translate};
    SaveContrasts(dir.path("k.vnx"), s.fit, labels, {});
    EXPECT_EQ(ReadFileText(dir.path("k.vnx")), ReadFileText(Fixture("contrasts.vnx")));
    SaveContrasts(dir.path("k.m"), s.fit, labels, {});
    EXPECT_EQ(ReadFileText(dir.path("k.m")), ReadFileText(Fixture("contrasts.m")));
}

TEST(TreeExport, VarnexTree) {
    SmallFit s;
    TempFolder dir;
    TStringList data{"a", "b", "c"};
    SaveVarnexTree(dir.path("t.vnx"), s.tree, {&data, nullptr});
    EXPECT_EQ(ReadFileText(dir.path("t.vnx")), ReadFileText(Fixture("tree.vnx")));
}

TEST(TreeExport, WrongExtensionLeavesTheDiskAlone) {
    SmallFit s;
    TempFolder dir;
    for (auto save : {&SaveConnectionGraph, &SaveContrasts}) {
        try {
            save(dir.path("k.txt"), s.fit, {}, {});
            ADD_FAILURE();
        } catch (const ElmkException& e) {
            EXPECT_STREQ(e.what(), "Invalide file type: .TXT)");
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path("k.txt")));
    }
    TAdditiveFit empty;
    SaveConnectionGraph(dir.path("none.vnx"), empty, {}, {});
    SaveContrasts(dir.path("none.vnx"), empty, {}, {});
    SaveVarnexTree(dir.path("none.vnx"), TAdditiveTree{}, {});
    EXPECT_FALSE(std::filesystem::exists(dir.path("none.vnx")));
}

TEST(TreeExport, LabelLinesHoldTenLabels) {
    TStringList translate{"", "two"};
    TOTULabels labels{nullptr, &translate};
    EXPECT_EQ(OTULabel(1, labels), "");
    EXPECT_EQ(OTULabel(2, labels), "two");
    EXPECT_EQ(OTULabel(3, labels), "OTU3");
    std::string ten = "(";
    for (int i = 1; i <= 10; ++i)
        ten += std::to_string(i) + ":1" + (i < 10 ? "," : ");");
    TAdditiveTree tree = ReadNexusString(NexusWith(ten));
    TempFolder dir;
    SaveVarnexTree(dir.path("t.vnx"), tree, {});
    std::string text = ReadFileText(dir.path("t.vnx"));
    EXPECT_NE(
        text.find("\n OTU1 OTU2 OTU3 OTU4 OTU5 OTU6 OTU7 OTU8 OTU9 OTU10\nIndex Level Height\n"),
        std::string::npos);
}
