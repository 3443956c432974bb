#include "tree/ClusterSets.h"
#include "core/ElmkException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

namespace {
// A set given by a plain model: the members as a std::set.
std::set<int> Model(const TSet& s) {
    std::set<int> m;
    for (int i = 1; i <= s.n(); ++i)
        if (s.geti(i)) m.insert(i);
    return m;
}

std::string Text(const std::set<int>& m) {
    std::string t;
    for (int i : m)
        t += " " + std::to_string(i);
    return t;
}
} // namespace

TEST(TSet, RunsOfAnOrderBehaveAsTheirMembers) {
    // Positions 1 .. 8 hold these OTUs; OTU 4 twice, OTU 9 nowhere.
    auto order = std::make_shared<const TSetOrder>(std::vector<int>{3, 7, 1, 4, 8, 4, 2, 6});
    auto distinct = std::make_shared<const TSetOrder>(std::vector<int>{5, 2, 4, 1, 3});
    EXPECT_FALSE(order->distinct());
    EXPECT_TRUE(distinct->distinct());
    struct Run {
        std::shared_ptr<const TSetOrder> order;
        int first, last;
    };
    const Run runs[] = {{order, 1, 8},    {order, 2, 4},   {order, 3, 3},    {order, 4, 6},
                        {order, 5, 4},    {order, 6, 8},   {distinct, 1, 5}, {distinct, 2, 3},
                        {distinct, 3, 5}, {distinct, 4, 3}};
    auto make = [](const Run& r) {
        TSet s(9);
        s.SetRun(r.order, r.first, r.last);
        return s;
    };
    for (const Run& a : runs) {
        TSet s = make(a);
        std::set<int> want;
        for (int p = a.first; p <= a.last; ++p)
            want.insert(a.order->otuAt(p));
        EXPECT_EQ(Model(s), want);
        EXPECT_EQ(s.MembersText(), Text(want));
        EXPECT_EQ(s.empty(), want.empty());
        for (const Run& b : runs) {
            TSet t = make(b);
            const std::set<int> other = Model(t);
            const bool subset = std::includes(other.begin(), other.end(), want.begin(), want.end());
            EXPECT_EQ(s.SubsetOf(t), subset)
                << a.first << "-" << a.last << " in " << b.first << "-" << b.last;
            TSet u = make(a);
            u.Or(t);
            std::set<int> both = want;
            both.insert(other.begin(), other.end());
            EXPECT_EQ(Model(u), both);
            EXPECT_EQ(u.MembersText(), Text(both));
        }
        // Changing one member turns the run into explicit members.
        s.seti(9, true);
        s.seti(a.order->otuAt(1), false);
        want.insert(9);
        want.erase(a.order->otuAt(1));
        EXPECT_EQ(Model(s), want);
    }
    TSet small(3);
    EXPECT_THROW(small.SetRun(distinct, 1, 2), ElmkException); // OTU 5 is outside 1 .. 3
}
