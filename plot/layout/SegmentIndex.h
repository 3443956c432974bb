#pragma once
#include "plot/layout/FindSegment.h"
#include "plot/layout/TreeSegments.h"

#include <vector>

struct TPixelLine;

// A spatial index of the axis-parallel segments of a drawn tree: it finds the segments that meet
// a rectangle of pixels in time that grows with the logarithm of their number and the count
// found, so that drawing and picking on a tree of any size look only at what is on screen. A
// static interval tree over the segments' vertical extents (sorted by their top, each subtree
// knowing its lowest bottom); the horizontal extent is checked on the segments it yields.
struct TSegmentBox {
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive; left <= right, top <= bottom
    int id = 0;
};

class TSegmentIndex {
public:
    TSegmentIndex() = default;
    explicit TSegmentIndex(std::vector<TSegmentBox> boxes);

    // The ids of the segments whose box meets the rectangle (inclusive bounds), in no order.
    std::vector<int> Query(int left, int top, int right, int bottom) const;
    int size() const { return int(boxes_.size()); }

private:
    void query(size_t lo, size_t hi, int left, int top, int right, int bottom,
               std::vector<int>& out) const;
    int build(size_t lo, size_t hi);

    std::vector<TSegmentBox> boxes_; // sorted by top
    std::vector<int> lowest_;        // the largest bottom in the subtree whose middle is here
};

// The index of a layout's lines: a line's id is its position in `lines`.
TSegmentIndex IndexLines(const std::vector<TPixelLine>& lines);

// The index of the picking segments: horizontal segment k has id k, vertical segment k id -k.
// The segments marked in `hiddenHoriz` and `hiddenVert` (segment k at k - 1; empty: none), those
// inside a collapsed clade, are left out, so that nothing finds them.
TSegmentIndex IndexSegments(const THorizLines& horiz, const TVertLines& vert,
                            const std::vector<bool>& hiddenHoriz = {},
                            const std::vector<bool>& hiddenVert = {});

// FindSegment through the index of the same segments: the same hit, looking only at the
// segments near (x, y).
bool FindSegmentIndexed(const TSegmentIndex& index, const THorizLines& horiz,
                        const TVertLines& vert, int x, int y, TTreePoint& hit,
                        TBranchProportion proportion = LinearProportion);

// The node (vertical segment) within FindSegment's reach of (x, y) in the index, the first in
// segment order; 0 when none.
int FindNodeIndexed(const TSegmentIndex& index, const TVertLines& vert, int x, int y);
