/*
 * Writes a pairwise test twice: as readable lines through the report callback, and as a CSV file.
 * Both go through the pairs in the order the test holds them and show the same five columns, but
 * the report rounds its numbers and leaves a missing Z blank where the file has "NA".
 */
#include "session/PairwiseReport.h"

#include "core/CsvCell.h"
#include "core/CsvLine.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "session/ShapeModelResult.h"

void ReportPairwise(const PairwiseTest& t, const AddProc& report) {
    report("@H......... Pairwise comparisons of least-squares means .........");
    report(Format("Factor: %s (%d levels); covariates at their means over the OTUs, the other "
                  "factors' levels weighted equally",
                  t.factor, int(t.levels.size())));
    report("d: the Procrustes distance between two least-squares means");
    report(Format("Randomized residual permutations: %d, seed %s (the residuals of the model "
                  "without the terms that contain %s)",
                  t.permutations, std::to_string(t.seed), t.factor));
    // A cancelled test is still reported, so the reader is told that its P and Z rest on fewer
    // permutations.
    if (t.cancelled) report("The permutations were cancelled: P and Z are of those done");
    report(" ");
    // The header is the first row of the cells, so ReportTable gets it together with the data.
    std::vector<std::vector<std::string>> cells{{"group1", "group2", "d", "Z", "P"}};
    for (const PairwiseRow& p : t.pairs)
        cells.push_back({p.group1, p.group2, Format("%.5g", p.d), p.Z ? Format("%.5g", *p.Z) : "",
                         Format("%.4g", p.P)});
    ReportTable(cells, report);
    report(" ");
}

void WritePairwiseTable(const std::string& path, const PairwiseTest& t) {
    SafeFile file(path);
    CsvLine(file.out()) << "group1"
                        << "group2"
                        << "d"
                        << "Z"
                        << "P";
    for (const PairwiseRow& p : t.pairs) {
        CsvLine line(file.out());
        line << CsvCell(p.group1) << CsvCell(p.group2) << p.d;
        // Z is optional; "NA" keeps P in the fifth column.
        if (p.Z)
            line << *p.Z;
        else
            line << "NA";
        line << p.P;
    }
    // Reached only after every row is written; an exception earlier skips the commit.
    file.commit();
}
