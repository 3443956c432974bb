/*
 * Fills in the nodes and branch starts between the first and last points of a sequence, walking
 * down the tree. PointOTUs gives the set of OTUs below a point, and BuildPath descends as long as
 * the current point's set contains that of the end. The walk alternates between branchBelow at a
 * node and nodeBelow on a branch.
 */
#include "plot/layout/TreePath.h"

#include "core/ElmkException.h"

#include <memory>

namespace {
// Position along a branch is not compared: two points on the same branch count as the same.
bool samePoint(const TVisFrame& a, const TVisFrame& b) {
    return a.Vert == b.Vert && a.Num == b.Num;
}

bool isEmpty(const TSet& s) {
    for (int i = 1; i <= s.n(); ++i)
        if (s.geti(i)) return false;
    return true;
}

// The start of the branch below node v that leads toward E; null when E lies below none of them
// (the ending point is the branch leading to v, above it).
std::unique_ptr<TVisFrame> branchBelow(const TVertLine& v, const TSet& E, const THorizLines& horiz,
                                       const TSet_matrix& Clusters, int scroll, int nLM) {
    for (int b = 1; b <= v.pBranches.n(); ++b) {
        int number = v.pBranches.geti(b);
        if (!E.SubsetOf(PointOTUs(false, number, horiz, Clusters))) continue;
        const THorizLine& h = horiz.Line(number);
        auto f = std::make_unique<TVisFrame>(nLM);
        f->Vert = false;
        f->Num = number;
        f->X = h.x1;
        f->Y = h.Y + scroll;
        f->Prop = 0;
        return f;
    }
    return nullptr;
}

// The node at the child end of branch h; null when the child is an OTU.
std::unique_ptr<TVisFrame> nodeBelow(const THorizLine& h, const TVertLines& vert, int scroll,
                                     int nLM) {
    if (h.TU >= 0) return nullptr;
    const TVertLine& v = vert.Line(-h.TU);
    auto f = std::make_unique<TVisFrame>(nLM);
    f->Vert = true;
    f->Num = -h.TU;
    f->X = v.X;
    f->Y = (v.y1 + v.y2) / 2 + scroll;
    f->Prop = 1.0;
    return f;
}
} // namespace

TSet PointOTUs(bool vertical, int number, const THorizLines& horiz, const TSet_matrix& Clusters) {
    if (vertical) return Clusters.Geti(number);
    const THorizLine& h = horiz.Line(number);
    // A negative TU is a node number with its sign changed. A branch and the node at its lower end
    // thus have the same set, and only Vert and Num tell them apart.
    if (h.TU < 0) return Clusters.Geti(-h.TU);
    TSet s(Clusters.nOTUs());
    s.SetJust(h.TU);
    return s;
}

bool BuildPath(TVisSeqList& seq, const THorizLines& horiz, const TVertLines& vert,
               const TSet_matrix& Clusters, int scroll) {
    if (seq.Count() < 2) throw ElmkException("A path needs a starting and an ending point");
    const TVisFrame& end = seq[seq.Count() - 1];
    const int nLM = static_cast<int>(end.FnLM);
    const TSet E = PointOTUs(end.Vert, end.Num, horiz, Clusters);
    // An empty set is a subset of every set, so it would pass the containment tests without giving
    // a direction.
    if (isEmpty(E)) return false;
    const TVisFrame* cur = &seq[0];
    // The walk stops once it stands on the end's own node or branch, so an end part way along a
    // branch has that branch's start inserted before it.
    while (!samePoint(*cur, end)) {
        // Fails when the end is not below the current point, for instance in another clade. Frames
        // inserted before a failure stay in seq.
        if (!E.SubsetOf(PointOTUs(cur->Vert, cur->Num, horiz, Clusters))) return false;
        std::unique_ptr<TVisFrame> f =
            cur->Vert ? branchBelow(vert.Line(cur->Num), E, horiz, Clusters, scroll, nLM)
                      : nodeBelow(horiz.Line(cur->Num), vert, scroll, nLM);
        if (!f) return false;
        // Only the place is known so far; the shape of the inserted frame is still to be computed.
        f->ok = false;
        // The pointer is taken before the move, because f hands its frame over in the next call.
        cur = f.get();
        seq.InsertBeforeLast(std::move(f));
    }
    return true;
}
