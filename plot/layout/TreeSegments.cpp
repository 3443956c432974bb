/*
 * Looks up the segments of a drawn tree by their 1-based numbers and lists them as text. All four
 * lookups go through one checked helper, and the listings use the same lookups, so the printed
 * numbers are those that other segments refer to.
 */
#include "plot/layout/TreeSegments.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

namespace {
// The list type is a template parameter so that one body serves const and mutable lists, with the
// result's constness following the list's. An empty list refuses every number.
template <class List> auto& lineAt(List& list, int number, const char* label) {
    if (number < 1 || number > list.Count()) ThrowSubscript(label, number);
    return list[number - 1];
}
} // namespace

TVertLine& TVertLines::Line(int number) {
    return lineAt(*this, number, "TVertLines.Line");
}
const TVertLine& TVertLines::Line(int number) const {
    return lineAt(*this, number, "TVertLines.Line");
}
THorizLine& THorizLines::Line(int number) {
    return lineAt(*this, number, "THorizLines.Line");
}
const THorizLine& THorizLines::Line(int number) const {
    return lineAt(*this, number, "THorizLines.Line");
}

void TVertLines::print(const AddProc& add) const {
    add("Vertical lines");
    for (int k = 1; k <= Count(); ++k) {
        const TVertLine& v = Line(k);
        std::string line = Format("#%2d x:%3d y1:%3d y2:%3d HTU:%3d nTU:%d ancHoriz#:%d ", k, v.X,
                                  v.y1, v.y2, v.HTU, v.nBranches, v.parentHoriz);
        // The branch vector is read from 1 to n(), like the segment numbers it holds.
        for (int b = 1; b <= v.pBranches.n(); ++b)
            line += Format("%3d ", v.pBranches.geti(b));
        add(line);
    }
}

void THorizLines::print(const AddProc& add) const {
    add("Horizontal lines");
    for (int k = 1; k <= Count(); ++k) {
        const THorizLine& h = Line(k);
        add(Format("#%2d x1:%3d x2:%3d y:%3d HTU:%3d TU:%d ", k, h.x1, h.x2, h.Y, h.HTU, h.TU));
    }
}
