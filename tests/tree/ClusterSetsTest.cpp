#include "tree/ClusterSets.h"
#include "core/ElmkException.h"

#include <gtest/gtest.h>

namespace {
TSet Of(int n, std::initializer_list<int> members) {
    TSet s(n);
    for (int i : members)
        s.seti(i, true);
    return s;
}
} // namespace

TEST(TSet, SubsetOf) {
    EXPECT_TRUE(TSet(5).SubsetOf(Of(5, {1})));
    EXPECT_TRUE(Of(5, {2, 5}).SubsetOf(Of(5, {1, 2, 5})));
    EXPECT_FALSE(Of(5, {2, 5}).SubsetOf(Of(5, {2, 3})));
    EXPECT_FALSE(Of(5, {1, 2}).SubsetOf(Of(5, {1})));
}

TEST(TSet, SetJustAndBounds) {
    TSet s = Of(4, {1, 2});
    s.SetJust(3);
    EXPECT_EQ(s.MembersText(), " 3");
    EXPECT_THROW(s.seti(5, true), ElmkException);
    EXPECT_THROW(s.geti(0), ElmkException);
}

TEST(TSet_matrix, PrintSetiAddiWithin) {
    TSet_matrix m(3, 3);
    TSet s = Of(3, {1, 2});
    m.Seti(1, s);
    s.seti(3, true); // the matrix keeps its own copy
    m.Seti(2, Of(3, {3}));
    std::vector<std::string> lines;
    m.print([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"  1:  1 2", "  2:  3", "  3: "}));
    m.Addi(2, Of(3, {1}));
    EXPECT_TRUE(m.within(2, Of(3, {1, 3})));
    EXPECT_FALSE(m.within(1, Of(3, {3})));
    EXPECT_THROW(m.Geti(4), ElmkException);
}
