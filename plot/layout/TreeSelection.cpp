/*
 * Keeps what is picked on a tree plot and moves it through two modes: one point that is dragged,
 * or a path marked by its two ends. Presses, drags and releases change only the selection and set
 * ShapePending; ComputeShapes later does the costly work and clears it. The plots differ only in
 * the rules passed in, so the same release code serves them all. Starting either mode ends the
 * other, since both flags are set together.
 */
#include "plot/layout/TreeSelection.h"

#include "plot/layout/GraphPath.h"
#include "plot/layout/TreePath.h"

#include <cstdlib>

// Starts from the identity, so there are valid coefficients before anything is picked. The three
// rows beyond nLM are relied on by markPoint, which subtracts them to get nLM back.
TTreeSelection::TTreeSelection(int nLM) : CurrentCoeffs(nLM + 3) {
    IdentityCoefficients(CurrentCoeffs);
}

TPickRules TreePlotRules(const TSet_matrix& Clusters) {
    TPickRules rules;
    // The clusters are captured by reference, so they must outlive the rules. BuildPath's result
    // is dropped: a walk that does not reach the ending point is still reported as a built path.
    rules.buildPath = [&Clusters](TVisSeqList& seq, const THorizLines& horiz,
                                  const TVertLines& vert,
                                  int scroll) { BuildPath(seq, horiz, vert, Clusters, scroll); };
    return rules;
}

TPickRules GraphPlotRules() {
    TPickRules rules;
    rules.proportion = EasedProportion;
    rules.htuOffset = kGraphPlotHTUOffset;
    rules.rootFirst = true;
    rules.buildPath = BuildGraphPath;
    return rules;
}

void StartPointMode(TTreeSelection& sel, const TVertLines& vert, bool rootFirst) {
    sel.Selection = {};
    // Without segments the selection stays at its default, as Line would throw on an empty list.
    if (!vert.empty()) {
        int number = rootFirst ? 1 : vert.Count();
        const TVertLine& root = vert.Line(number);
        sel.Selection = {true, number, 0.0, root.X, (root.y1 + root.y2) / 2};
    }
    sel.ShapePending = true;
    sel.PointMode = true;
    sel.SequenceMode = false;
    sel.Marking = false;
    sel.SeqList.reset();
}

void StartSequenceMode(TTreeSelection& sel) {
    // Marking and an empty list belong together: markPoint adds to the list without testing it and
    // tells the start from the end by its count.
    sel.SeqList = std::make_unique<TVisSeqList>();
    sel.PointMode = false;
    sel.Dragging = false;
    sel.SequenceMode = true;
    sel.Marking = true;
    sel.ShapePending = true;
}

void EndModes(TTreeSelection& sel) {
    sel.PointMode = false;
    sel.SequenceMode = false;
    sel.Marking = false;
    sel.Dragging = false;
    sel.SeqList.reset();
}

bool PressOnTree(TTreeSelection& sel, int x, int y) {
    if (sel.PointMode) {
        // The distance is the sum of both offsets, at most 6: a press 3 right and 3 down starts a
        // drag, 4 and 3 does not. A miss also clears Dragging, so the release that follows drops
        // nothing.
        sel.Dragging = std::abs(x - sel.Selection.x) + std::abs(y - sel.Selection.y) <= 6;
        return false;
    }
    // Only a list of exactly two frames is restarted by a press; a path with frames between its
    // ends stays.
    if (sel.SequenceMode && sel.SeqList && sel.SeqList->Count() == 2) {
        sel.SeqList = std::make_unique<TVisSeqList>();
        sel.ShapePending = true;
        sel.Marking = true;
        return true;
    }
    return false;
}

void DragTo(TTreeSelection& sel, int x, int y) {
    if (!sel.Dragging) return;
    // Only the coordinates move. Segment, number and proportion remain those of the last hit,
    // which keeps the selection usable for computing a shape.
    sel.Selection.x = x;
    sel.Selection.y = y;
}

namespace {
// Hides from the callers whether a search goes through the index; a null index means that all
// segments are searched. It holds references, so it is built for one call and not kept.
struct Segments {
    const THorizLines& horiz;
    const TVertLines& vert;
    const TSegmentIndex* index;

    bool find(int x, int y, TTreePoint& hit, TBranchProportion proportion) const {
        return index ? FindSegmentIndexed(*index, horiz, vert, x, y, hit, proportion)
                     : FindSegment(horiz, vert, x, y, hit, proportion);
    }
};
} // namespace

void DragAlongTree(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                   const TVertLines& vert, TBranchProportion proportion,
                   const TSegmentIndex* index) {
    if (!sel.Dragging) return;
    TTreePoint hit;
    // Off the tree only the circle moves and no new shape is asked for. On a hit the point snaps
    // to the segment, so the stored position can differ from the pointer's.
    if (!Segments{horiz, vert, index}.find(x, y, hit, proportion)) {
        DragTo(sel, x, y);
        return;
    }
    sel.Selection = hit;
    sel.ShapePending = true;
}

namespace {
TTreeRelease dropPoint(TTreeSelection& sel, int x, int y, const Segments& segments,
                       const TPickRules& rules) {
    TTreePoint hit;
    if (!segments.find(x, y, hit, rules.proportion)) {
        // Dragging is left on, so the drag survives a release off the tree and a later release can
        // still drop the point.
        sel.ShapePending = false; // the circle goes on following the mouse
        return TTreeRelease::Nothing;
    }
    sel.Selection = hit;
    sel.ShapePending = true;
    sel.Dragging = false;
    return TTreeRelease::PointDropped;
}

TTreeRelease markPoint(TTreeSelection& sel, int x, int y, const Segments& segments,
                       const TPickRules& rules, int scroll) {
    TTreePoint hit;
    if (!segments.find(x, y, hit, rules.proportion)) return TTreeRelease::Nothing;
    auto f = std::make_unique<TVisFrame>(sel.CurrentCoeffs.n() - 3);
    f->Vert = hit.vertical;
    f->Num = hit.number;
    f->X = hit.x;
    // The hit is in screen pixels; adding the scroll makes the frame's position independent of
    // later scrolling. Point mode keeps screen pixels instead.
    f->Y = hit.y + scroll;
    f->Prop = hit.proportion;
    f->ok = false;
    sel.SeqList->Add(std::move(f));
    sel.ShapePending = true;
    if (sel.SeqList->Count() < 2) return TTreeRelease::StartMarked;
    // Runs only once both ends are in the list, and fills in the frames between them. The rules
    // must carry a buildPath: calling an empty std::function throws.
    rules.buildPath(*sel.SeqList, segments.horiz, segments.vert, scroll);
    sel.Marking = false;
    return TTreeRelease::PathBuilt;
}
} // namespace

TTreeRelease ReleaseOnTree(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                           const TVertLines& vert, const TSet_matrix& Clusters, int scroll) {
    return ReleaseOnPlot(sel, x, y, horiz, vert, TreePlotRules(Clusters), scroll);
}

TTreeRelease ReleaseOnPlot(TTreeSelection& sel, int x, int y, const THorizLines& horiz,
                           const TVertLines& vert, const TPickRules& rules, int scroll,
                           const TSegmentIndex* index) {
    const Segments segments{horiz, vert, index};
    if (sel.PointMode) {
        if (!sel.Dragging) return TTreeRelease::Nothing;
        return dropPoint(sel, x, y, segments, rules);
    }
    // After a path is built Marking is off, so further releases change nothing until PressOnTree
    // or StartSequenceMode turns it on again.
    if (sel.SequenceMode && sel.Marking && sel.SeqList)
        return markPoint(sel, x, y, segments, rules, scroll);
    return TTreeRelease::Nothing;
}

void ComputeShapes(TTreeSelection& sel, const THorizLines& horiz, const TTreeShapeInputs& in,
                   int htuOffset) {
    TVect scores;
    if (sel.PointMode) {
        if (sel.Selection.number > 0) {
            const TTreePoint& p = sel.Selection;
            PointWeights(p.vertical, p.number, p.proportion, horiz, in, scores, htuOffset);
            ScoresToCoefficients(in, scores, sel.CurrentCoeffs);
        }
    } else if (sel.SequenceMode) {
        if (sel.SeqList)
            for (auto& f : *sel.SeqList) {
                // Finished frames are skipped, so marking the end does not compute the start
                // again, and a repaint with no new frames costs only this loop.
                if (f->ok) continue;
                PointWeights(f->Vert, f->Num, f->Prop, horiz, in, scores, htuOffset);
                ScoresToCoefficients(in, scores, f->Coeff);
                f->ok = true;
            }
        if (sel.SeqList && !sel.SeqList->empty())
            sel.CurrentCoeffs = sel.SeqList->Items(sel.SeqList->Count() - 1)->Coeff;
        else
            IdentityCoefficients(sel.CurrentCoeffs);
    }
    // Cleared even when neither mode is on or there is no point to compute, so that the request is
    // not repeated at the next paint.
    sel.ShapePending = false;
}
