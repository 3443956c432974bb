#pragma once
#include "plot/layout/VisFrames.h"

#include <vector>

// The playback of a sequence, one timer tick at a time. A marked frame at the same x as the
// marked frame before it (a node and the start of the branch below it: one place, one shape) is
// passed over; blended frames never are.
class TSeqPlayer {
public:
    // Starts a run at the first frame.
    void Start() {
        FrameIndex = 0;
        Playing = false;
    }
    // One tick: the number (1-based) of the frame to show, or 0 when nothing is shown. When the
    // run is over it returns 0 and clears Playing; with `loop` the run restarts after the last
    // frame instead.
    int Tick(const TVisSeqList& seq, bool loop);

    int FrameIndex = 0; // frames played so far in this run
    bool Playing = false;
};

// The frames a whole run shows, in order (1-based numbers).
std::vector<int> PlayedFrames(const TVisSeqList& seq);
