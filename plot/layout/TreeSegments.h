#pragma once
#include "core/AddProc.h"
#include "core/ObjectList.h"
#include "core/Vectors.h"

#include <cstdint>

// The segments of a drawn tree in pixels: what the picking of points and paths reads. Segment
// number k is list entry k - 1.

// One vertical segment: one HTU.
class TVertLine {
public:
    std::int32_t X = 0;
    std::int32_t y1 = 0;  // upper end (the first branch); y1 <= y2
    std::int32_t y2 = 0;  // lower end (the last branch)
    std::int32_t HTU = 0; // the horizontal segment leading from this node toward the root; 0: root
    std::int32_t nBranches = 0;
    TiVect pBranches;             // the horizontal segments hanging from the node, top to bottom
    std::int32_t parentHoriz = 0; // listed, never set by the drawing
};

// One horizontal segment: one branch.
class THorizLine {
public:
    std::int32_t x1 = 0; // the end at the parent node
    std::int32_t x2 = 0; // the end at the child
    std::int32_t Y = 0;
    std::int32_t HTU = 0; // the vertical segment (parent HTU) it hangs from
    std::int32_t TU = 0;  // the child: an OTU number (> 0) or minus its vertical segment number
};

class TVertLines : public TObjectList<TVertLine> {
public:
    // Segment `number` (1-based); a number outside the list raises ElmkException.
    TVertLine& Line(int number);
    const TVertLine& Line(int number) const;
    void print(const AddProc& add) const;
};

class THorizLines : public TObjectList<THorizLine> {
public:
    THorizLine& Line(int number);
    const THorizLine& Line(int number) const;
    void print(const AddProc& add) const;
};
