/*
 * Finds the way between two points of the tree by listing the segments from each up to the root
 * and cutting both lists where they join. The first list is then followed upwards and the second
 * downwards, and the segments strictly between the two ends become new frames. The end frames must
 * already be in the sequence, and they stay its first and last.
 */
#include "plot/layout/GraphPath.h"

#include "core/ElmkException.h"
#include "plot/layout/TreePoints.h"

#include <vector>

namespace {
struct SegmentRef {
    bool node = false;
    int number = 0;
    bool operator==(const SegmentRef&) const = default;
};

// The segments from a frame up to the root: a branch point begins with its branch twice (its
// place on the branch, then the branch as a way up), a node point with its node.
std::vector<SegmentRef> UpPath(const TVisFrame& f, const THorizLines& horiz,
                               const TVertLines& vert) {
    std::vector<SegmentRef> up;
    if (f.Vert)
        up.push_back({true, f.Num});
    else
        up.insert(up.end(), 2, SegmentRef{false, f.Num});
    // No chain can be longer than all segments plus the doubled first branch, so a longer one
    // means that the links run in a circle.
    const size_t limit = size_t(horiz.Count() + vert.Count()) + 2;
    while (!(up.back().node && up.back().number == 1)) {
        if (up.size() > limit) throw ElmkException("The tree's segments do not lead to its root");
        const SegmentRef& last = up.back();
        // Nodes and branches alternate: a node leads to its own branch, and a branch to its
        // parent, whose segment number is HTU + 1.
        if (last.node)
            up.push_back({false, vert.Line(last.number).parentHoriz});
        else
            up.push_back({true, horiz.Line(last.number).HTU + 1});
    }
    return up;
}

std::unique_ptr<TVisFrame> FrameOn(const SegmentRef& r, const THorizLines& horiz,
                                   const TVertLines& vert, int scroll, int nLM) {
    auto f = std::make_unique<TVisFrame>(nLM);
    f->Vert = r.node;
    f->Num = r.number;
    if (r.node) {
        const TVertLine& v = vert.Line(r.number);
        f->X = v.X;
        f->Y = (v.y1 + v.y2) / 2 + scroll;
        f->Prop = 1.0;
    } else {
        const THorizLine& h = horiz.Line(r.number);
        f->X = h.x1;
        f->Y = h.Y + scroll;
        f->Prop = 0;
    }
    f->ok = false;
    return f;
}
} // namespace

void BuildGraphPath(TVisSeqList& seq, const THorizLines& horiz, const TVertLines& vert,
                    int scroll) {
    if (seq.Count() < 2) throw ElmkException("A path needs a starting and an ending point");
    const TVisFrame& end = seq[seq.Count() - 1];
    const int nLM = static_cast<int>(end.FnLM);
    std::vector<SegmentRef> A = UpPath(seq[0], horiz, vert);
    std::vector<SegmentRef> B = UpPath(end, horiz, vert);
    // 0-based: A[i] and B[j] are the lowest reference both paths share.
    size_t i = A.size() - 1, j = B.size() - 1;
    // Both lists end in node 1, so they are compared from the root downwards until they part.
    while (i >= 1 && j >= 1 && A[i - 1] == B[j - 1]) {
        --i;
        --j;
    }
    // A shared node is the turning point and is kept once; a shared branch is left out, as the
    // path does not climb it. From branch 4 to branch 5, both under node 3, P is 4, 4, node 3, 5,
    // 5, and the frames inserted are the parent end of 4, node 3 and the parent end of 5. With
    // both points on one branch P is empty.
    std::vector<SegmentRef> P(A.begin(), A.begin() + long(A[i].node ? i + 1 : i));
    for (size_t k = j; k-- > 0;)
        P.push_back(B[k]);
    // The first and last entries stand for the two frames already in `seq`.
    for (size_t t = 1; t + 1 < P.size(); ++t)
        seq.InsertBeforeLast(FrameOn(P[t], horiz, vert, scroll, nLM));
}

std::unique_ptr<TVisSeqList> GraphPathBetween(const TTreePoint& from, const TTreePoint& to,
                                              const THorizLines& horiz, const TVertLines& vert,
                                              int nLM) {
    auto seq = std::make_unique<TVisSeqList>();
    seq->Add(FrameAtPoint(from, nLM));
    seq->Add(FrameAtPoint(to, nLM));
    BuildGraphPath(*seq, horiz, vert, 0);
    return seq;
}
