/*
 * Turns the tree statistics and the signal test into lines of text, passed one at a time to the
 * report callback. The rate summary always comes first; the two tables follow only for trees small
 * enough to list, and larger ones get a pointer to the CSV files instead.
 */
#include "core/NumberFormat.h"
#include "session/TreeStatistics.h"

#include <string>

namespace {

std::string Point(const TreeStatistics& s, int node) {
    return s.tree.isTip(node) ? Format("OTU %d", node + 1)
                              : Format("HTU %d", s.tree.htuNumber(node));
}

// Both forms are 12 characters wide, so a branch without a rate stays in line with the column
// heading.
std::string Rate(const BranchChange& b) {
    return b.rate ? Format("%12.4g", *b.rate) : Format("%12s", "none");
}

void ReportVarianceFactors(const TreeStatistics& s, const AddProc& report) {
    report("Variance factors of the HTU estimates (the variance of coordinate j is v_h R_jj):");
    report("  HTU          v_h");
    for (int h = 1; h <= s.tree.nHTUs(); ++h)
        report(Format("%5d %12.4g", h, s.ancestors.variance[std::size_t(h - 1)]));
}

void ReportBranches(const TreeStatistics& s, const AddProc& report) {
    report("Shape change per branch (Procrustes distance between its ends):");
    report(Format("%-10s %-10s %12s%12s%12s", "Parent", "Child", "Length", "Change", "Rate"));
    for (const BranchChange& b : s.branches)
        report(Format("%-10s %-10s %12.4g%12.4g", Point(s, b.parent), Point(s, b.child), b.length,
                      b.change) +
               Rate(b));
}

} // namespace

void ReportTreeStatistics(const TreeStatistics& s, const AddProc& report) {
    report("");
    report(Format("Rate of shape evolution: sigma2_mult = %.4g (%d OTUs, %d coordinates)",
                  s.gls.sigma2Mult(), s.tree.nTips, s.gls.nVars));
    // The HTU count alone decides for both tables: 5000 HTUs are still listed, 5001 bring the
    // note. The branch table can therefore be longer than the limit.
    if (s.tree.nHTUs() > kReportTableRows) {
        report(Format("The variance factors and the shape change of the %d branches are not "
                      "listed here (over %d rows): see htu-variance.csv and branches.csv.",
                      int(s.branches.size()), kReportTableRows));
        return;
    }
    ReportVarianceFactors(s, report);
    ReportBranches(s, report);
}

void ReportSignal(const KmultTest& test, const AddProc& report) {
    report("");
    report(Format("Phylogenetic signal: K = %.4g, P = %.4g, Z = ", test.K, test.P) +
           (test.Z ? Format("%.4g", *test.Z) : std::string("none")));
    // The seed goes through std::to_string, which follows its type, whereas %d would take only an
    // int.
    report(Format("(Kmult, %d permutations, seed ", test.permutations) + std::to_string(test.seed) +
           (test.cancelled ? "; cancelled)" : ")"));
}
