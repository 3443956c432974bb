/*
 * Plays a sequence by a counter that Tick moves on by one frame, or by two past a repeated place,
 * and that PlayedFrames drives without looping until Playing clears.
 */
#include "plot/layout/SeqPlayer.h"

int TSeqPlayer::Tick(const TVisSeqList& seq, bool loop) {
    const int count = seq.Count();
    if (FrameIndex >= count) {
        Playing = false;
        return 0;
    }
    Playing = true;
    ++FrameIndex;
    int shown = FrameIndex;
    const TVisFrame& here = seq[FrameIndex - 1];
    if (FrameIndex >= 2 && !here.Blended && !seq[FrameIndex - 2].Blended &&
        here.X == seq[FrameIndex - 2].X) {
        ++FrameIndex;
        shown = FrameIndex <= count ? FrameIndex : 0;
    }
    if (FrameIndex >= count && loop) FrameIndex = 0;
    return shown;
}

std::vector<int> PlayedFrames(const TVisSeqList& seq) {
    TSeqPlayer player;
    player.Start();
    std::vector<int> frames;
    do {
        int f = player.Tick(seq, false);
        // A repeated last frame gives 0 while Playing is still true; the next tick ends the run.
        if (f > 0) frames.push_back(f);
    } while (player.Playing);
    return frames;
}
