/*
 * Presents three kinds of permutation test, on rates among groups, rates of landmark blocks and
 * integration of blocks, as report lines and as CSV files. The Report functions format rounded
 * text for the callback, while the Write functions pass the numbers themselves to CsvLine and
 * commit the file last. Small helpers keep the block names, the test cells and the wording for a
 * missing Z the same across the tests. The block results hold only indices and values, so the
 * caller must pass the same blocks that were tested.
 */
#include "session/RatesAndIntegration.h"

#include "core/CsvCell.h"
#include "core/CsvLine.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "io/PointList.h"

namespace {

// Four significant digits, for the report only.
std::string G(double x) {
    return Format("%.4g", x);
}

// Reports say "none" for a Z that is absent, whereas TestCells writes "NA" to the files.
std::string ZText(const std::optional<double>& z) {
    return z ? G(*z) : std::string("none");
}

// Gives, for example, "(999 permutations, seed 1, cancelled)"; the last part appears only after a
// cancellation.
std::string TestLine(int permutations, std::uint64_t seed, bool cancelled) {
    return Format("(%d permutations, seed %s%s)", permutations, std::to_string(seed),
                  cancelled ? ", cancelled" : "");
}

// Continues a line that already has its label and adds exactly three cells, so the columns stay
// aligned when Z is absent.
void TestCells(CsvLine& line, double ratio, double P, const std::optional<double>& Z) {
    line << ratio << P;
    if (Z)
        line << *Z;
    else
        line << "NA";
}

// Block indices count from 0 and the names from 1: index 0 is "block 1".
std::string BlockName(size_t b) {
    return "block " + std::to_string(b + 1);
}

} // namespace

void ReportGroupRates(const GroupRatesTest& t, const std::string& column, const AddProc& report) {
    report("@H......... Rates among groups .........");
    report("Rates of shape evolution (sigma2) by " + column + ":");
    for (size_t g = 0; g < t.groups.size(); ++g)
        report(Format("  %s: n = %d, sigma2 = %s", t.groups[g], t.tips[g], G(t.rates[g])));
    // The test holds tips per group but its overall rate separately, so the total for the "all"
    // line is summed here.
    int n = 0;
    for (int c : t.tips)
        n += c;
    report(Format("  all: n = %d, sigma2 = %s", n, G(t.rateAll)));
    report(Format("Largest ratio: %s, P = %s, Z = %s", G(t.ratio), G(t.P), ZText(t.Z)));
    report(TestLine(t.permutations, t.seed, t.cancelled));
    report(" ");
}

void WriteGroupRates(const std::string& path, const GroupRatesTest& t) {
    SafeFile file(path);
    // The empty first cell stands over the row labels.
    CsvLine(file.out()) << ""
                        << "n"
                        << "sigma2";
    int n = 0;
    // Groups, tips and rates are parallel arrays; the total grows along the way for the "all" row.
    for (size_t g = 0; g < t.groups.size(); ++g) {
        CsvLine(file.out()) << CsvCell(t.groups[g]) << std::to_string(t.tips[g]) << t.rates[g];
        n += t.tips[g];
    }
    CsvLine(file.out()) << "all" << std::to_string(n) << t.rateAll;
    file.commit();
}

void WriteGroupRatesTest(const std::string& path, const GroupRatesTest& t) {
    SafeFile file(path);
    CsvLine(file.out()) << ""
                        << "ratio"
                        << "P"
                        << "Z";
    {
        // The braces end this CsvLine before the loop opens another on the same stream.
        CsvLine line(file.out());
        line << "largest";
        TestCells(line, t.ratio, t.P, t.Z);
    }
    for (const RatePair& p : t.pairs) {
        CsvLine line(file.out());
        // The pair holds indices into the groups. The names are joined before CsvCell sees them,
        // so the label "A / B" remains one cell.
        line << CsvCell(t.groups[size_t(p.first)] + " / " + t.groups[size_t(p.second)]);
        TestCells(line, p.ratio, p.P, p.Z);
    }
    file.commit();
}

void ReportBlockRates(const BlockRatesTest& t, const LandmarkBlocks& blocks,
                      const AddProc& report) {
    report("@H......... Rates of landmark blocks .........");
    // Rates are matched to blocks by position, so there must be a rate for each block.
    for (size_t b = 0; b < blocks.size(); ++b)
        report(Format("  %s (%s): sigma2 = %s", BlockName(b), PointListText(blocks[b]),
                      G(t.rates[b])));
    report(Format("Largest ratio: %s, P = %s, Z = %s", G(t.ratio), G(t.P), ZText(t.Z)));
    report(TestLine(t.permutations, t.seed, t.cancelled));
    report(" ");
}

void WriteBlockRates(const std::string& path, const BlockRatesTest& t,
                     const LandmarkBlocks& blocks) {
    SafeFile file(path);
    CsvLine(file.out()) << ""
                        << "landmarks"
                        << "sigma2"
                        << "ratio"
                        << "P"
                        << "Z";
    for (size_t b = 0; b < blocks.size(); ++b) {
        CsvLine line(file.out());
        line << BlockName(b) << std::to_string(blocks[b].size()) << t.rates[b];
        // The ratio, P and Z belong to the test as a whole, not to a block. They are written once,
        // on the first row, and "NA" fills the other rows to the same six cells.
        if (b == 0)
            TestCells(line, t.ratio, t.P, t.Z);
        else
            line << "NA"
                 << "NA"
                 << "NA";
    }
    file.commit();
}

void ReportIntegration(const PlsTest& t, const LandmarkBlocks& blocks, bool phylogenetic,
                       const AddProc& report) {
    report("@H......... Integration (two-block partial least squares) .........");
    // The flag only selects the wording; it must say how the test was really run.
    report(phylogenetic ? "Phylogenetic: the blocks transformed by the tree (Brownian motion)"
                        : "Ordinary: the blocks centred (no additive tree)");
    for (size_t b = 0; b < blocks.size(); ++b)
        report(Format("  %s: landmarks %s", BlockName(b), PointListText(blocks[b])));
    for (const PlsPair& p : t.pairs)
        report(Format("%s x %s: r-PLS = %s, P = %s, Z = %s", BlockName(size_t(p.first)),
                      BlockName(size_t(p.second)), G(p.r), G(p.P), ZText(p.Z)));
    // With a single pair the mean would repeat the line above. Three blocks, with the pairs 1 x 2,
    // 1 x 3 and 2 x 3, do get it.
    if (t.pairs.size() > 1)
        report(Format("Mean r-PLS = %s, P = %s, Z = %s", G(t.meanR), G(t.P), ZText(t.Z)));
    report(TestLine(t.permutations, t.seed, t.cancelled));
    report(" ");
}

void WriteIntegration(const std::string& path, const PlsTest& t) {
    SafeFile file(path);
    CsvLine(file.out()) << ""
                        << "r_pls"
                        << "P"
                        << "Z";
    for (const PlsPair& p : t.pairs) {
        CsvLine line(file.out());
        // The + binds tighter than <<, so the joined name is written as one cell.
        line << BlockName(size_t(p.first)) + " x " + BlockName(size_t(p.second));
        TestCells(line, p.r, p.P, p.Z);
    }
    // The same condition as in ReportIntegration, so report and file agree on whether there is a
    // mean.
    if (t.pairs.size() > 1) {
        CsvLine line(file.out());
        line << "mean";
        TestCells(line, t.meanR, t.P, t.Z);
    }
    file.commit();
}
