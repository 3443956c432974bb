/*
 * Sets up, orders and prints the frames of a sequence. The list owns its frames, so insertion
 * moves them in and out by unique pointer.
 */
#include "plot/layout/VisFrames.h"

#include "core/NumberFormat.h"

TVisFrame::TVisFrame(int nLM) : FnLM(static_cast<std::uint32_t>(nLM)), Coeff(nLM + 3) {}

void TVisFrame::print(const AddProc& add) const {
    const char* format = Vert ? "Frame Vert  nLM=%d Num=%d X=%d Y=%d prop=%8.4f ok=%d"
                              : "Frame Horiz nLM=%d Num=%d X=%d Y=%d prop=%8.4f ok=%d";
    add(Format(format, FnLM, Num, X, Y, Prop, ok ? 1 : 0));
}

void TVisSeqList::InsertBeforeLast(std::unique_ptr<TVisFrame> frame) {
    if (empty()) {
        Add(std::move(frame));
        return;
    }
    // Extracting the last frame takes it out of the list with its ownership, so it can be appended
    // again after the new one: A, B becomes A, new, B.
    std::unique_ptr<TVisFrame> last = Extract(Count() - 1);
    Add(std::move(frame));
    Add(std::move(last));
}

void TVisSeqList::print(const AddProc& add) const {
    for (int k = 1; k <= Count(); ++k) {
        const TVisFrame& f = (*this)[k - 1];
        const char* format = f.Vert ? "Frame %2d: Vert  nLM=%d Num=%d X=%d Y=%d prop=%8.4f ok=%d"
                                    : "Frame %2d: Horiz nLM=%d Num=%d X=%d Y=%d prop=%8.4f ok=%d";
        add(Format(format, k, f.FnLM, f.Num, f.X, f.Y, f.Prop, f.ok ? 1 : 0));
    }
}
