#pragma once
#include "core/AddProc.h"
#include "core/ObjectList.h"
#include "core/PointArrays.h"

#include <cstdint>

// One point of a sequence on the tree plot, with the spline coefficients of its shape.
class TVisFrame {
public:
    explicit TVisFrame(int nLM);

    std::uint32_t FnLM;
    bool Vert = false;    // a node (vertical segment) rather than a place on a branch
    std::int32_t Num = 0; // its vertical or horizontal segment number
    std::int32_t X = 0;
    std::int32_t Y = 0;   // content y: screen y plus the scroll offset when it was taken
    double Prop = 0;      // branch points: from the parent end (0) to the child end (1)
    bool ok = false;      // Coeff is current
    bool Blended = false; // put between two marked frames by a smooth playback
    Txy Coeff;            // nLM + 3 rows: landmark weights, then constant, x and y terms

    void print(const AddProc& add) const;
};

// The frames of a sequence in order; owns them.
class TVisSeqList : public TObjectList<TVisFrame> {
public:
    // Puts `frame` just before the last frame.
    void InsertBeforeLast(std::unique_ptr<TVisFrame> frame);
    void print(const AddProc& add) const;
};
