/*
 * Turns specimens as read into the configurations to analyse, changing the list in place and
 * reporting each step. PrepareData runs curves, then the choice of points, then the estimation of
 * missing landmarks. The order matters: point numbers in the list count the appended curve points,
 * and only points that were kept are estimated. PrepareReference puts a single configuration
 * through the first two steps, so its points match those of the data.
 */
#include "session/DataPreparation.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/CurvePoints.h"
#include "io/PointList.h"
#include "session/SpecimenGroups.h"
#include "shape/MissingLandmarks.h"

namespace {
std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    // Text of blanks only must return here, since substr would throw on npos.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

void UseCurves(TdataList& data, CurvesUse use, const AddProc& report) {
    // The layout is checked before anything is changed. The first specimen then stands for all, so
    // the list must not be empty.
    const TCurveLayout layout = CheckCurveLayout(data);
    if (layout.points.empty()) return;
    const int n = layout.points.size() == 1 ? 1 : int(layout.points.size());
    const char* curves = n == 1 ? "curve" : "curves";
    // Taken before the curve points are appended, so it counts the fixed landmarks only. With 10
    // fixed landmarks and 12 curve points the report says semilandmarks 11 to 22.
    const int fixed = data[0].nLM();
    if (use == CurvesUse::Ignore) {
        DropCurves(data);
        report(Format("%d %s ignored: %d curve points left out, the %d fixed landmarks used", n,
                      curves, layout.total(), fixed));
        return;
    }
    AppendCurvePoints(data);
    report(Format("%d %s, %d points read as semilandmarks %d to %d", n, curves, layout.total(),
                  fixed + 1, fixed + layout.total()));
}

void KeepPoints(TdataList& data, const std::string& list, const AddProc& report) {
    if (Trimmed(list).empty()) return;
    // The count before the selection, needed both as the limit for the list and for the report:
    // "1-9,15-28" of 28 points reports 23 of 28.
    const int n = data[0].nLM();
    const std::vector<int> points = ParsePointList(list, n);
    SelectPoints(data, points);
    report(Format("Points used: %s (%d of %d)", PointListText(points), int(points.size()), n));
}

std::string SpecimenName(const TSpecimen& s, int k) {
    const std::string id = Trimmed(s.ID());
    // An ID equal to the specimen's position counted from 0 does not count as a name. The image's
    // name is used instead, or else the position from 1: the third specimen with ID "2" and no
    // image is called "3".
    if (!id.empty() && id != std::to_string(k)) return id;
    const std::string image = ImageStem(s.ImageFn());
    return image.empty() ? Format("%d", k + 1) : image;
}

void EstimateMissing(TdataList& data, const std::string& value, const AddProc& report) {
    if (Trimmed(value).empty()) return;
    const double mark = StrToFloat(Trimmed(value));
    const int n = data.Count(), p = data[0].nLM(), k = 2;
    std::vector<double> rows(size_t(n) * size_t(p * k));
    std::vector<char> missing(size_t(n) * size_t(p), 0);
    std::vector<std::string> names;
    int total = 0;
    for (int r = 0; r < n; ++r) {
        names.push_back(SpecimenName(data[r], r));
        for (int i = 1; i <= p; ++i) {
            const Tcoords c = data[r].GetXY(i);
            // Rows lie one after another, two numbers per point. With 3 points, point 2 of the
            // second specimen has x at 1*3*2 + 1*2 = 8 and y at 9, and its flag at 1*3 + 1 = 4.
            rows[size_t(r * p * k + (i - 1) * k)] = c.x;
            rows[size_t(r * p * k + (i - 1) * k + 1)] = c.y;
            // Both coordinates must equal the value exactly; a point with only one of them equal
            // counts as measured.
            const bool m = c.x == mark && c.y == mark;
            missing[size_t(r * p + i - 1)] = m ? 1 : 0;
            total += m ? 1 : 0;
        }
    }
    if (total == 0) {
        report(Format("Missing landmarks (value %s or NA): none", Trimmed(value)));
        return;
    }
    EstimateMissingPoints(rows, missing, n, p, k, names);
    int specimens = 0;
    std::vector<std::string> lines;
    for (int r = 0; r < n; ++r) {
        std::string which;
        for (int i = 1; i <= p; ++i)
            if (missing[size_t(r * p + i - 1)]) {
                which += (which.empty() ? "" : ", ") + std::to_string(i);
                // Only missing points are written back, so measured coordinates keep their values.
                data[r].PutXY(i, {rows[size_t(r * p * k + (i - 1) * k)],
                                  rows[size_t(r * p * k + (i - 1) * k + 1)]});
            }
        if (which.empty()) continue;
        ++specimens;
        // These run after the specimen's last point is put, so that they work on the estimated
        // coordinates.
        data[r].Centroids();
        data[r].MinMax();
        // Specimen lines are held back because the total line, which goes first, needs the number
        // of specimens. A comma in the list of numbers shows that there is more than one landmark.
        lines.push_back(Format("Specimen %s: %s %s estimated", names[size_t(r)],
                               which.find(',') == std::string::npos ? "landmark" : "landmarks",
                               which));
    }
    report(Format("Missing landmarks (value %s or NA): %d estimated in %d %s", Trimmed(value),
                  total, specimens, specimens == 1 ? "specimen" : "specimens"));
    for (const std::string& line : lines)
        report(line);
}
} // namespace

const char* SlideKindText(SlideKind k) {
    switch (k) {
    case SlideKind::BendingEnergy:
        return "bending energy";
    case SlideKind::Procrustes:
        return "Procrustes distance";
    case SlideKind::None:
        break;
    }
    return "none";
}

void PrepareReference(std::unique_ptr<TSpecimen>& reference, const DataOptions& options,
                      const AddProc& report) {
    if (!reference) return;
    TdataList one;
    // The steps work on a list, so the reference becomes a list of one and is copied back at the
    // end.
    one.Add(std::move(reference));
    UseCurves(one, options.Curves, report);
    KeepPoints(one, options.KeepLandmarks, report);
    one[0].CopyTo(reference);
}

void PrepareData(TdataList& data, const DataOptions& options, const AddProc& report) {
    if (data.empty()) return;
    UseCurves(data, options.Curves, report);
    KeepPoints(data, options.KeepLandmarks, report);
    EstimateMissing(data, options.Missing, report);
}
