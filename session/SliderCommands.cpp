/*
 * Reads and clears the slider table and slides the semilandmarks of the data. Sliders are numbered
 * from 1 in the file and in messages but from 0 in memory. Changing them frees the consensus
 * results and then tells the observers, as results computed with other sliders no longer apply.
 * Sliding overwrites the coordinates of the specimens it is given.
 */
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/TextReader.h"
#include "io/SliderTable.h"
#include "session/ReadSteps.h"
#include "session/Workspace.h"

#include <algorithm>

void Workspace::openSliders(const std::string& path) {
    rememberFolder(path);
    // The table is read and checked in full before the workspace's sliders are touched, so a bad
    // file leaves the old ones in place.
    const std::vector<TSliderRow> rows = NamingFile(path, [&] {
        TextReader f(path);
        std::vector<TSliderRow> r = ReadSliderTable(f);
        // With nLM at 0 there is nothing to check against yet; slideSemilandmarks checks the range
        // again before it slides.
        if (nLM > 0) CheckSliderPoints(r, nLM);
        return r;
    });
    Sliders.clear();
    for (const TSliderRow& r : rows)
        Sliders.push_back({r.before - 1, r.slide - 1, r.after - 1});
    SlidersFileName = path;
    Report(Format("Sliders read from file: %s", path));
    Report(Format("  %d semilandmarks slide", int(Sliders.size())));
    freeConsensusResults();
    // Announced last, when the sliders are replaced and the old results are gone, so observers see
    // the new state.
    Observers.announce(ConsensusChanged | FitChanged);
}

void Workspace::clearSliders() {
    Sliders.clear();
    SlidersFileName.clear();
    freeConsensusResults();
    Observers.announce(ConsensusChanged | FitChanged);
}

namespace {
// Sliding stops when a round changes the Procrustes sum of squares (of configurations of unit
// centroid size) by less than this: further rounds only creep along the curves.
constexpr double kSlideTolerance = 1e-4;

std::string SlideRunLine(const TSlideRun& run) {
    const char* rounds = run.rounds == 1 ? "round" : "rounds";
    // Both texts take the same three arguments in the same order, which must hold if either is
    // reworded.
    return Format(run.converged ? "Sliding converged after %d %s (change of the Procrustes sum "
                                  "of squares %.2g)"
                                : "Sliding stopped after %d %s without converging (change of the "
                                  "Procrustes sum of squares %.2g)",
                  run.rounds, rounds, run.change);
}
} // namespace

// The semilandmarks slide on the data specimens, as digitized, against their consensus,
// computed again after each round; the superimposition then takes the slid specimens.
void Workspace::slideSemilandmarks(TdataList& data) {
    if (Sliders.empty() || DataOpts.Slide == SlideKind::None || data.empty()) return;
    // The emptiness test above must come first, since the point count is read from the first
    // specimen. Two coordinates per point are slid, x and y.
    const int n = data.Count(), p = data[0].nLM(), k = 2;
    // Checked before any coordinate changes. Indices start at 0, so with 10 points index 10 is
    // already too large and is reported as point 11.
    for (const TSlider& s : Sliders)
        if (std::max({s.before, s.slide, s.after}) >= p)
            throw ElmkException(Format("The sliders name point %d; the data have %d points",
                                       std::max({s.before, s.slide, s.after}) + 1, p));
    Report("@H......... Sliding semilandmarks .........");
    std::string used;
    for (const TSlider& s : Sliders)
        used +=
            Format("%s%d-%d-%d", used.empty() ? "" : ", ", s.before + 1, s.slide + 1, s.after + 1);
    Report(Format("Sliders (before-slide-after): %s", used));
    Report(Format("Criterion: %s", SlideKindText(DataOpts.Slide)));
    // Specimen r, point i has its x at r * p * k + (i - 1) * k and its y next to it: for p = 10, r
    // = 1, i = 3 these are elements 24 and 25. The loop that copies back must use the same layout.
    std::vector<double> rows(size_t(n) * size_t(p * k));
    for (int r = 0; r < n; ++r)
        for (int i = 1; i <= p; ++i) {
            rows[size_t(r * p * k + (i - 1) * k)] = data[r].GetXY(i).x;
            rows[size_t(r * p * k + (i - 1) * k + 1)] = data[r].GetXY(i).y;
        }
    // The rows are slid in place. SlideKind::None has returned above, so whatever is not
    // Procrustes is taken as bending energy.
    const TSlideRun run =
        SlideSemilandmarks(rows, n, p, k, Sliders,
                           DataOpts.Slide == SlideKind::Procrustes ? SlideCriterion::Procrustes
                                                                   : SlideCriterion::BendingEnergy,
                           kSlideTolerance, DataOpts.SlideRounds);
    // The slid points are copied back whether or not the run converged; the report line tells
    // which it was.
    for (int r = 0; r < n; ++r) {
        for (int i = 1; i <= p; ++i)
            data[r].PutXY(i, {rows[size_t(r * p * k + (i - 1) * k)],
                              rows[size_t(r * p * k + (i - 1) * k + 1)]});
        // Called after the last point is stored, so that both work on the complete slid
        // configuration.
        data[r].Centroids();
        data[r].MinMax();
    }
    Report(SlideRunLine(run));
    Report(" ");
}
