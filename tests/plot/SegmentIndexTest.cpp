// The spatial index of a tree's segments against a plain search of every segment.
#include "plot/layout/SegmentIndex.h"
#include "PlotTestTrees.h"
#include "plot/layout/Dendrogram.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

TEST(SegmentIndex, FindsWhatAPlainSearchFinds) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> at(0, 999), length(0, 300);
    std::vector<TSegmentBox> boxes;
    for (int k = 0; k < 2000; ++k) {
        const int x = at(random), y = at(random);
        // horizontal, vertical and a few long ones that span most of the plot
        if (k % 3 == 0)
            boxes.push_back({x, y, x + length(random), y, k});
        else if (k % 3 == 1)
            boxes.push_back({x, y, x, y + length(random) * (k % 50 == 1 ? 3 : 1), k});
        else
            boxes.push_back({x, y, x, y, k});
    }
    const TSegmentIndex index(boxes);
    EXPECT_EQ(index.size(), 2000);
    for (int q = 0; q < 300; ++q) {
        const int left = at(random), top = at(random);
        const int right = left + length(random) / 3, bottom = top + length(random) / 3;
        std::vector<int> plain;
        for (const TSegmentBox& b : boxes)
            if (b.left <= right && b.right >= left && b.top <= bottom && b.bottom >= top)
                plain.push_back(b.id);
        ASSERT_EQ(Sorted(index.Query(left, top, right, bottom)), Sorted(plain))
            << left << "," << top << " .. " << right << "," << bottom;
    }
    EXPECT_TRUE(TSegmentIndex().Query(0, 0, 100, 100).empty());
}

TEST(SegmentIndex, PickingThroughTheIndexHitsWhatFindSegmentHits) {
    // every pixel around a laid-out tree, with both proportions
    const TDendrogram d = LayoutDendrogram(FourBranchTree(), RoundScale(6));
    const TSegmentIndex index = IndexSegments(d.HorizLines, d.VertLines);
    EXPECT_EQ(index.size(), d.HorizLines.Count() + d.VertLines.Count());
    int hits = 0;
    for (TBranchProportion proportion : {LinearProportion, EasedProportion})
        for (int y = -5; y < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                TTreePoint plain, indexed;
                const bool a = FindSegment(d.HorizLines, d.VertLines, x, y, plain, proportion);
                const bool b =
                    FindSegmentIndexed(index, d.HorizLines, d.VertLines, x, y, indexed, proportion);
                ASSERT_EQ(a, b) << x << "," << y;
                if (!a) continue;
                ++hits;
                EXPECT_EQ(plain.vertical, indexed.vertical);
                EXPECT_EQ(plain.number, indexed.number) << x << "," << y;
                EXPECT_EQ(plain.proportion, indexed.proportion);
                EXPECT_EQ(plain.x, indexed.x);
                EXPECT_EQ(plain.y, indexed.y);
            }
    EXPECT_GT(hits, 1000); // the tree was hit, not only missed
}

TEST(SegmentIndex, LinesAreIndexedByTheirPosition) {
    const std::vector<TPixelLine> lines = {
        {{0, 0}, {10, 0}}, {{10, 20}, {10, 0}}, {{50, 50}, {40, 50}}};
    const TSegmentIndex index = IndexLines(lines);
    EXPECT_EQ(Sorted(index.Query(9, 5, 11, 6)), std::vector<int>{1}); // the one drawn upward
    EXPECT_EQ(Sorted(index.Query(0, 0, 10, 0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Sorted(index.Query(41, 49, 41, 51)), std::vector<int>{2}); // drawn leftward
    EXPECT_TRUE(index.Query(20, 20, 30, 30).empty());
}
