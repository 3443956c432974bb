/*
 * Writes the tree statistics and the signal test as tables. Each CSV writer opens a SafeFile, puts
 * out a header and then its rows, and commits as its last step, so an exception on the way leaves
 * the commit undone. The rate matrix is instead copied into a labelled matrix and handed to the
 * shared table writer.
 */
#include "core/CsvLine.h"
#include "core/LabelledRows.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TableNames.h"
#include "core/Tmatrix.h"
#include "session/TreeStatistics.h"

#include <ostream>

void WriteHtuVariance(const std::string& path, const TreeStatistics& s) {
    SafeFile file(path);
    const int p = s.tips.nLandmarks, k = s.tips.nDims;
    {
        // The block ends this CsvLine's life before the first row creates its own on the same
        // stream.
        CsvLine head(file.out());
        head << "HTU"
             << "v_h";
        for (const std::string& name : CoordColumnNames(p, k))
            head << name + "_lower" << name + "_upper";
    }
    for (int h = 1; h <= s.tree.nHTUs(); ++h) {
        CsvLine line(file.out());
        line << Format("htu:%d", h) << s.ancestors.variance[std::size_t(h - 1)];
        // Each coordinate adds two fields, so 10 landmarks in 2 dimensions give 42 fields with the
        // HTU and its factor.
        for (int j = 0; j < p * k; ++j)
            line << s.lower(h, j) << s.upper(h, j);
    }
    file.commit();
}

void WriteBranches(const std::string& path, const TreeStatistics& s) {
    SafeFile file(path);
    CsvLine(file.out()) << "parent"
                        << "child"
                        << "length"
                        << "change"
                        << "rate";
    for (const BranchChange& b : s.branches) {
        CsvLine line(file.out());
        line << s.nodeName(b.parent) << s.nodeName(b.child) << b.length << b.change;
        // A branch without a rate still fills its field, so every row keeps five.
        if (b.rate)
            line << *b.rate;
        else
            line << std::string("NA");
    }
    file.commit();
}

void WriteSignal(const std::string& path, const KmultTest& test) {
    SafeFile file(path);
    CsvLine(file.out()) << "K"
                        << "P"
                        << "Z"
                        << "permutations"
                        << "seed";
    {
        CsvLine line(file.out());
        line << test.K << test.P;
        if (test.Z)
            line << *test.Z;
        else
            line << std::string("NA");
        line << std::to_string(test.permutations) << std::to_string(test.seed);
    }
    file.commit();
}

void WriteRateMatrix(const std::string& path, const TreeStatistics& s) {
    const int p = s.gls.nVars;
    Tmatrix R("Evolutionary rate matrix", Tkind::Rectangular, p, p);
    // The fitted rates are indexed from 0, the matrix cells from 1.
    for (int a = 0; a < p; ++a)
        for (int b = 0; b < p; ++b)
            R.at(a + 1, b + 1) = s.gls.rate(a, b);
    const std::vector<std::string> names = CoordColumnNames(s.tips.nLandmarks, s.tips.nDims);
    // Rows and columns carry the same coordinate names, but each side owns its own list.
    R.RowLabs() = std::make_unique<TStringList>(names);
    R.ColLabs() = std::make_unique<TStringList>(names);
    WriteLabelledTable(path, R, {names, names, {}});
}
