/*
 * Makes a denser sequence by linear blending between neighbouring frames. UniformSteps or
 * StepsByLength gives a count for each step, SmoothSequence uses the counts to put blended frames
 * ahead of copies of the original ones, and MarkedFrameNumber maps a frame of the result back by
 * counting those that are not Blended. The input sequence is not changed.
 */
#include "plot/layout/SmoothSequence.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
bool SameCoefficients(const Txy& a, const Txy& b) {
    if (a.n() != b.n()) return false;
    for (int i = 1; i <= a.n(); ++i)
        if (a.GetXY(i).x != b.GetXY(i).x || a.GetXY(i).y != b.GetXY(i).y) return false;
    return true;
}

std::unique_ptr<TVisFrame> CopyOf(const TVisFrame& f) {
    auto copy = std::make_unique<TVisFrame>(int(f.FnLM));
    *copy = f;
    return copy;
}

std::unique_ptr<TVisFrame> Blend(const TVisFrame& a, const TVisFrame& b, double t) {
    auto f = std::make_unique<TVisFrame>(int(a.FnLM));
    f->Vert = false;
    f->Blended = true;
    f->Num = t < 0.5 ? a.Num : b.Num;
    f->X = nearest(a.X + t * (b.X - a.X));
    f->Y = nearest(a.Y + t * (b.Y - a.Y));
    f->Prop = a.Prop + t * (b.Prop - a.Prop);
    // The count is taken from a, so b must have at least as many coefficients.
    for (int i = 1; i <= a.Coeff.n(); ++i) {
        const Tcoords p = a.Coeff.GetXY(i), q = b.Coeff.GetXY(i);
        f->Coeff.PutXY(i, {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
    f->ok = true;
    return f;
}

int Length(const TVisFrame& a, const TVisFrame& b) {
    return std::abs(b.X - a.X) + std::abs(b.Y - a.Y);
}
} // namespace

std::vector<int> UniformSteps(const TVisSeqList& seq, int perStep) {
    return std::vector<int>(size_t(std::max(0, seq.Count() - 1)), std::max(1, perStep));
}

std::vector<int> StepsByLength(const TVisSeqList& seq, int total) {
    std::vector<int> frames = UniformSteps(seq, 1);
    long long whole = 0;
    for (int k = 1; k < seq.Count(); ++k)
        whole += Length(seq[k - 1], seq[k]);
    // Without any length the shares below would divide by zero, so each step keeps its single
    // frame.
    if (whole == 0) return frames;
    // A total of 30 over lengths 10 and 50 gives 5 and 25. Rounding and the minimum of 1 can move
    // the sum away from total.
    for (int k = 1; k < seq.Count(); ++k)
        frames[size_t(k - 1)] =
            std::max(1, int(std::lround(double(total) * Length(seq[k - 1], seq[k]) / whole)));
    return frames;
}

std::unique_ptr<TVisSeqList> SmoothSequence(const TVisSeqList& seq,
                                            const std::vector<int>& frames) {
    auto smooth = std::make_unique<TVisSeqList>();
    for (int k = 1; k <= seq.Count(); ++k) {
        const TVisFrame& to = seq[k - 1];
        // frames[k - 2] belongs to the step that ends at frame k: a 3 there puts blends at 1/3 and
        // 2/3 before it. Frame 1 ends no step, and steps beyond the end of frames count as 1.
        const int n = k >= 2 && size_t(k - 2) < frames.size() ? frames[size_t(k - 2)] : 1;
        if (n > 1) {
            const TVisFrame& from = seq[k - 2];
            for (int end : {k - 1, k})
                if (!seq[end - 1].ok)
                    throw ElmkException("The shape of frame " + std::to_string(end) +
                                        " of the sequence is not computed");
            if (from.X != to.X && !SameCoefficients(from.Coeff, to.Coeff))
                for (int j = 1; j < n; ++j)
                    smooth->Add(Blend(from, to, double(j) / n));
        }
        smooth->Add(CopyOf(to));
    }
    return smooth;
}

int MarkedFrameNumber(const TVisSeqList& smooth, int f) {
    int marked = 0;
    for (int k = 1; k <= std::min(f, smooth.Count()); ++k)
        marked += !smooth[k - 1].Blended;
    // blended frames come before the marked frame they lead to
    const bool blended = f >= 1 && f <= smooth.Count() && smooth[f - 1].Blended;
    // In the order marked, blended, blended, marked, f = 2 counts one marked frame and adds 1,
    // giving 2; f = 4 reaches 2 by counting alone.
    return marked + blended;
}
