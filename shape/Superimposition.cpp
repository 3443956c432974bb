/*
 * Superimposes two-dimensional specimens on a target by least squares. One routine starts from the
 * first specimen, fits the whole list to the current target, takes the normalized sum of the fits
 * as the next target and repeats until it settles; the other fits the list once to a given
 * reference. Both finish in the same order: optional half turn, projection, printing of the
 * target, extent. The data specimens are normalized in place, while the fitted coordinates go into
 * a separate list in data order.
 */
#include "shape/Superimposition.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "shape/Procrustes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>

namespace {

// GPA stops once the new mean differs from the target by less than this, or after kMaxPasses
// passes even if it has not settled.
constexpr double kTolerance = 1e-7;
constexpr int kMaxPasses = 16;

void report(const AddProc& Report, const std::string& line) {
    if (Report) Report(line);
}

// The progress gauge and busy cursor of one superimposition.
struct Busy {
    // Without progress the gauge stays empty and position() does nothing, but the busy cursor is
    // held either way. Both are released when the object goes out of scope, also on an exception.
    explicit Busy(bool showProgress) {
        if (showProgress) {
            gauge.emplace(100);
            gauge->position(0);
        }
    }
    void position(int p) {
        if (gauge) gauge->position(std::clamp(p, 0, 100));
    }
    std::optional<ProgressScope> gauge;
    BusyCursor cursor;
};

// The 2-D landmarks of a data specimen, which must match the target's size.
const Txy& landmarks(const TSpecimen& data, int nLM) {
    if (data.nDims() != 2 || !data.xy() || data.nLM() != nLM)
        throw ElmkException("Specimen " + data.ID() + " does not have " + std::to_string(nLM) +
                            " two-dimensional landmarks.");
    return *data.xy();
}

// Makes the empty 2-D counterpart of a data specimen, to be filled by LSFit. The position is
// 1-based and only names specimens without an ID, such as "Aligned 3" for the third.
std::unique_ptr<TSpecimen> newAligned(const TSpecimen& data, int position) {
    auto a = std::make_unique<TSpecimen>(data.nLM(), 2);
    a->setID(data.ID().empty() ? Format("Aligned %d", position) : data.ID());
    a->setImageFn(data.ImageFn());
    return a;
}

// Any method other than 0 or 1 leaves the aligned specimens unprojected.
void project(TdataList& aligned, const TSpecimen& target, int ProjectionMethod) {
    if (ProjectionMethod == 0)
        ProjectOrthogonal(aligned, target);
    else if (ProjectionMethod == 1)
        ProjectStereographic(aligned, target);
}

void widen(TConsensusExtent& e, const TSpecimen& s) {
    e[0] = std::min(e[0], s.xMin());
    e[1] = std::max(e[1], s.yMax());
    e[2] = std::max(e[2], s.xMax());
    e[3] = std::min(e[3], s.yMin());
}

TConsensusExtent extentOf(TSpecimen& target, TdataList& aligned) {
    // The bounds are refreshed before they are read, since fitting, turning and projecting have
    // moved the coordinates.
    target.MinMax();
    TConsensusExtent e{target.xMin(), target.yMax(), target.xMax(), target.yMin()};
    for (auto& a : aligned) {
        a->MinMax();
        a->Centroids();
        widen(e, *a);
    }
    return e;
}

void printTarget(const AddProc& Report, const TSpecimen& target, const char* title) {
    report(Report, " ");
    report(Report, title);
    report(Report, " ");
    if (Report) target.print(Report, 10, 5);
}

// Flip 180: the target and every specimen fitted to it turned by 180 degrees about the origin,
// once the superimposition is done (the principal-axes alignment of each GPA pass would undo a
// turn of its own), and the rotation from the frame as read turned with them.
void turnHalfway(TSpecimen& target, TdataList& aligned, std::unique_ptr<Tmatrix>& rotation) {
    TurnHalfway(target);
    for (auto& a : aligned)
        TurnHalfway(*a);
    // A missing rotation stands for no turn so far, so the half turn alone becomes the rotation.
    if (!rotation) {
        rotation = HalfTurn();
        return;
    }
    // Turning by 180 degrees in the plane multiplies by -1, so negating each entry combines the
    // two rotations, in whichever order: the identity becomes (-1, 0; 0, -1).
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            rotation->Putij(i, j, -rotation->Getij(i, j));
}

// One GPA pass: fits every specimen to C and returns their normalized mean in S.
void gpaPass(int pass, TSpecimen& C, TSpecimen& S, TdataList& DataList, TdataList& aligned,
             int ScaleMethod) {
    S.clear();
    for (int j = 0; j < DataList.Count(); ++j) {
        TSpecimen& data = DataList[j];
        // Checked before anything is changed, so a specimen of the wrong size is rejected without
        // being normalized.
        const Txy& y = landmarks(data, C.nLM());
        // The first pass normalizes the data and adds one aligned specimen per data specimen, so
        // `aligned` must start empty. Later passes overwrite those entries, and index j means the
        // same specimen in both lists.
        if (pass == 1) {
            data.Normalize();
            auto a = newAligned(data, j + 1);
            a->setComment(data.comment());
            a->setOrigScale(data.OrigScale());
            aligned.Add(std::move(a));
        }
        TSpecimen& A = aligned[j];
        LSFit(y, C, *A.xy());
        if (ScaleMethod == 1)
            A.Normalize();
        else
            A.Center();
        A.Centroids();
        S.Sum(A);
    }
    // Rescaling the sum makes a division by the number of specimens unnecessary.
    S.Normalize();
}

} // namespace

bool GPAConsensus(const AddProc& Report, std::unique_ptr<TSpecimen>& RefSpecimen,
                  TdataList& DataList, std::unique_ptr<TdataList>& AlignedList,
                  TConsensusExtent& ConsensusExtent, const AnalysisSettings& settings,
                  std::unique_ptr<Tmatrix>& RefRotation) {
    Busy busy(settings.ShowProgress);
    AlignedList.reset();
    RefRotation.reset();
    if (DataList.empty()) throw ElmkException("Need at least two specimens");
    try {
        // The first specimen sets the landmark count that landmarks() demands of all the others,
        // and its copy is the first target.
        const int nLM = DataList[0].nLM();
        auto C = std::make_unique<TSpecimen>(nLM, 2);
        C->Copy(DataList[0]);
        C->setID("Consensus configuration");
        C->Normalize();
        AlignedList = std::make_unique<TdataList>();
        TSpecimen S(nLM, 2);

        report(Report, "@H.....GPA iterations .....");
        report(Report, Format("%5s %10s", "iter", "change"));
        for (int pass = 1;; ++pass) {
            if (settings.PCAAlign) AlignToPCA(*C, false, RefRotation);
            gpaPass(pass, *C, S, DataList, *AlignedList, settings.ScaleMethod);
            // The change must be measured before C is overwritten by the new mean.
            const double change = S.Diff(*C);
            // A change of 0.25 shows as 75; one above 1 would give a negative position, which Busy
            // clamps to 0.
            busy.position(static_cast<int>(std::lround((1.0 - change) * 100.0)));
            report(Report, Format("%5d %10.8f", pass, change));
            // Copied before the exit test, so the consensus returned is the mean of the last fits,
            // not the target they were fitted to.
            C->Copy(S);
            if (pass % 10 == 0) ProcessMessages();
            if (change < kTolerance || pass >= kMaxPasses) break;
        }
        if (settings.PCAAlign) report(Report, "Reference aligned with its PCA axes.");
        if (settings.Flip180) turnHalfway(*C, *AlignedList, RefRotation);
        project(*AlignedList, *C, settings.ProjectionMethod);
        printTarget(Report, *C, "Consensus configuration:");
        ConsensusExtent = extentOf(*C, *AlignedList);
        // The caller's RefSpecimen is replaced only here, so an ElmkException raised during the
        // passes leaves the earlier one in place.
        RefSpecimen = std::move(C);
        return true;
    } catch (const std::bad_alloc&) {
        AlignedList.reset();
        RefSpecimen.reset();
        ErrorBox("Out of memory allocating arrays");
        return false;
    }
}

bool lsfit2(const AddProc& Report, TSpecimen& RefSpecimen, TdataList& DataList,
            std::unique_ptr<TdataList>& AlignedList, TConsensusExtent& ConsensusExtent,
            const AnalysisSettings& settings, std::unique_ptr<Tmatrix>& RefRotation) {
    AlignedList.reset();
    // Keep the reference's original centroid and size; its scale is not saved.
    const double origScale = RefSpecimen.OrigScale();
    RefSpecimen.SaveOrigScale();
    RefSpecimen.setOrigScale(origScale);
    Busy busy(settings.ShowProgress);
    try {
        RefSpecimen.Normalize();
        AlignedList = std::make_unique<TdataList>();
        report(Report, "");
        report(Report, "LS computations:");
        if (settings.PCAAlign) {
            AlignToPCA(RefSpecimen, false, RefRotation);
            report(Report, "Reference aligned with its PCA axes.");
        } else {
            RefRotation.reset(); // no rotation was applied in this run
        }
        const int N = DataList.Count();
        // With N = 4 the gauge shows 0, 25, 50 and 75. An empty list skips the loop, so N = 0 is
        // never a divisor.
        for (int i = 1; i <= N; ++i) {
            TSpecimen& data = DataList[i - 1];
            const Txy& y = landmarks(data, RefSpecimen.nLM());
            data.Normalize();
            TSpecimen& A = AlignedList->Add(newAligned(data, i));
            LSFit(y, RefSpecimen, *A.xy());
            if (settings.ScaleMethod == 1) A.Normalize();
            A.Centroids();
            busy.position(static_cast<int>(std::lround((i - 1) * 100.0 / N)));
            if (i % 200 == 0) ProcessMessages();
        }
        if (settings.Flip180) turnHalfway(RefSpecimen, *AlignedList, RefRotation);
        project(*AlignedList, RefSpecimen, settings.ProjectionMethod);
        printTarget(Report, RefSpecimen, "Normalized reference configuration:");
        ConsensusExtent = extentOf(RefSpecimen, *AlignedList);
        return true;
    } catch (const std::bad_alloc&) {
        // Only the list is dropped: the reference belongs to the caller and may already have been
        // normalized or rotated.
        AlignedList.reset();
        ErrorBox("Out of memory allocating arrays");
        return false;
    }
}
