/*
 * Finds the segments of a drawn tree near a point or in a rectangle, using a balanced tree laid
 * over one sorted array. The Index functions turn lines into boxes with ids, the constructor sorts
 * the boxes and fills lowest_, and the Find functions query a small square around the point and
 * then test the candidates exactly. The sign of an id tells branches from nodes, so the Find
 * functions need an index from IndexSegments, together with the line lists it was made from.
 */
#include "plot/layout/SegmentIndex.h"

#include "plot/layout/Dendrogram.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
constexpr int kReach = 4; // FindSegment's hits lie at most this many pixels away

TSegmentBox BoxOf(int x1, int y1, int x2, int y2, int id) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), id};
}
} // namespace

TSegmentIndex::TSegmentIndex(std::vector<TSegmentBox> boxes) : boxes_(std::move(boxes)) {
    std::sort(boxes_.begin(), boxes_.end(),
              [](const TSegmentBox& a, const TSegmentBox& b) { return a.top < b.top; });
    lowest_.assign(boxes_.size(), INT_MIN);
    build(0, boxes_.size());
}

// The middle of [lo, hi) is the root of that range and the halves beside it are its subtrees: with
// 7 boxes the root is 3 and its children are 1 and 5. query must split ranges in the same way, or
// lowest_ would describe other subtrees. An empty range gives INT_MIN, which cannot raise the
// maximum.
int TSegmentIndex::build(size_t lo, size_t hi) {
    if (lo >= hi) return INT_MIN;
    const size_t mid = lo + (hi - lo) / 2;
    lowest_[mid] = std::max({boxes_[mid].bottom, build(lo, mid), build(mid + 1, hi)});
    return lowest_[mid];
}

void TSegmentIndex::query(size_t lo, size_t hi, int left, int top, int right, int bottom,
                          std::vector<int>& out) const {
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (lowest_[mid] < top) return; // the whole subtree ends above the rectangle
        query(lo, mid, left, top, right, bottom, out);
        const TSegmentBox& b = boxes_[mid];
        if (b.top > bottom) return; // this one and all after it start below
        if (b.bottom >= top && b.left <= right && b.right >= left) out.push_back(b.id);
        // The right half is searched by going round the loop again, so only left halves recurse.
        lo = mid + 1;
    }
}

std::vector<int> TSegmentIndex::Query(int left, int top, int right, int bottom) const {
    std::vector<int> out;
    query(0, boxes_.size(), left, top, right, bottom, out);
    return out;
}

TSegmentIndex IndexLines(const std::vector<TPixelLine>& lines) {
    std::vector<TSegmentBox> boxes;
    boxes.reserve(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const TPixelLine& l = lines[k];
        boxes.push_back(BoxOf(l.from.x, l.from.y, l.to.x, l.to.y, int(k)));
    }
    return TSegmentIndex(std::move(boxes));
}

namespace {
// k counts from 1. Flags that end before k, as the empty default does, leave segment k visible.
bool hidden(const std::vector<bool>& flags, int k) {
    return size_t(k) <= flags.size() && flags[size_t(k) - 1];
}

// Needs y1 <= y2. The reach applies across the line only: y must lie within its extent.
bool nearNode(const TVertLine& v, int x, int y) {
    return std::abs(v.X - x) <= kReach && v.y1 <= y && y <= v.y2;
}
} // namespace

TSegmentIndex IndexSegments(const THorizLines& horiz, const TVertLines& vert,
                            const std::vector<bool>& hiddenHoriz,
                            const std::vector<bool>& hiddenVert) {
    std::vector<TSegmentBox> boxes;
    boxes.reserve(size_t(horiz.Count() + vert.Count()));
    for (int k = 1; k <= horiz.Count(); ++k) {
        const THorizLine& h = horiz.Line(k);
        if (!hidden(hiddenHoriz, k)) boxes.push_back(BoxOf(h.x1, h.Y, h.x2, h.Y, k));
    }
    for (int k = 1; k <= vert.Count(); ++k) {
        const TVertLine& v = vert.Line(k);
        if (!hidden(hiddenVert, k)) boxes.push_back(BoxOf(v.X, v.y1, v.X, v.y2, -k));
    }
    return TSegmentIndex(std::move(boxes));
}

int FindNodeIndexed(const TSegmentIndex& index, const TVertLines& vert, int x, int y) {
    int node = INT_MAX;
    for (int id : index.Query(x - kReach, y - kReach, x + kReach, y + kReach))
        if (id < 0 && nearNode(vert.Line(-id), x, y)) node = std::min(node, -id);
    return node == INT_MAX ? 0 : node;
}

bool FindSegmentIndexed(const TSegmentIndex& index, const THorizLines& horiz,
                        const TVertLines& vert, int x, int y, TTreePoint& hit,
                        TBranchProportion proportion) {
    // The square only gathers candidates. A branch from x 10 to 50 is returned for a point at x
    // 52, but then fails the exact test, as the reach does not extend a segment lengthwise.
    const std::vector<int> near = index.Query(x - kReach, y - kReach, x + kReach, y + kReach);
    // the first branch in segment order wins, then the first node, as in FindSegment
    int branch = INT_MAX, node = INT_MAX;
    for (int id : near) {
        if (id > 0) {
            const THorizLine& h = horiz.Line(id);
            if (std::abs(h.Y - y) <= kReach && std::min(h.x1, h.x2) <= x &&
                x <= std::max(h.x1, h.x2))
                branch = std::min(branch, id);
        } else {
            if (nearNode(vert.Line(-id), x, y)) node = std::min(node, -id);
        }
    }
    if (branch != INT_MAX) {
        const THorizLine& h = horiz.Line(branch);
        hit = {false, branch, proportion(h, x), x, h.Y};
        return true;
    }
    // A node is considered only when no branch was hit. Its hit is placed at the node's middle,
    // whatever y was asked for; with no hit at all, `hit` is left untouched.
    if (node != INT_MAX) {
        const TVertLine& v = vert.Line(node);
        hit = {true, node, 0.0, v.X, (v.y1 + v.y2) / 2};
        return true;
    }
    return false;
}
