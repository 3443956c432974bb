/*
 * Derives shapes from a fitted model, prints its ANOVA table and writes its table and coefficients
 * as files. Matrices in the model are flat arrays stored row by row: the design is n x k, the
 * coefficients k x m and the shapes n x m, and the index arithmetic throughout depends on that
 * layout. The report and the CSV file read the same ANOVA rows and tell terms from the closing
 * rows by position alone. Text tables go through ReportTable, which sets the column widths before
 * it prints a line.
 */
#include "session/ShapeModelResult.h"

#include "core/CsvCell.h"
#include "core/CsvLine.h"
#include "core/LabelledRows.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TableNames.h"
#include "core/Tmatrix.h"

#include <algorithm>
#include <cctype>

std::vector<double> ResidualShapes(const ShapeModel& f, const std::vector<double>& Y) {
    const int n = f.n, m = f.m, k = f.k;
    // The intercept is the first column of W X, so the mean of the intercept-only fit is the
    // first row of Q' W Y over R's first element.
    const double r00 = f.qr.r[0];
    // Starts as a copy of Y, so the loop only has to add the mean and take off the fitted value.
    std::vector<double> out(Y);
    for (int i = 0; i < n; ++i) {
        const double* x = f.design.values.data() + std::size_t(i) * std::size_t(k);
        double* row = out.data() + std::size_t(i) * std::size_t(m);
        for (int j = 0; j < m; ++j) {
            double fitted = 0;
            for (int c = 0; c < k; ++c)
                fitted += x[c] * f.coefficients[std::size_t(c) * std::size_t(m) + std::size_t(j)];
            // The first m elements of u are its first row, one per coordinate. With Y = 5, a
            // fitted value of 4 and a mean of 4.5, the result is 5.5: the residual 1 put back on
            // the mean shape.
            row[j] += f.u[std::size_t(j)] / r00 - fitted;
        }
    }
    return out;
}

namespace {

std::string FileNameOf(const std::string& term) {
    std::string name;
    // Each character outside letters, digits, '.' and '_' becomes '-': "log(size)" gives
    // "log-size-", and the loop below cuts it to "log-size". The cast is needed because isalnum is
    // undefined for negative char values.
    for (char c : term)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' ? c : '-';
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    return name;
}

// The shape at the design row of the column means with column c at `value`.
std::vector<double> PredictedAt(const ShapeModel& f, const std::vector<double>& means, int c,
                                double value) {
    // The prediction is the design row times the coefficients, summed column by column, so it must
    // start from zeros.
    std::vector<double> shape(std::size_t(f.m), 0.0);
    for (int col = 0; col < f.k; ++col) {
        // Only column c takes the given value; the other columns stay at their means, which
        // isolates the effect of that one term.
        const double x = col == c ? value : means[std::size_t(col)];
        for (int j = 0; j < f.m; ++j)
            shape[std::size_t(j)] +=
                x * f.coefficients[std::size_t(col) * std::size_t(f.m) + std::size_t(j)];
    }
    return shape;
}

} // namespace

std::vector<TermExtremes> NumericTermExtremes(const ShapeModelResult& r) {
    const ShapeModel& f = r.analysis.model;
    const DesignMatrix& X = f.design;
    // Plain column means over the OTUs, with no weighting by the tree. They are computed once and
    // shared by all terms.
    std::vector<double> means(std::size_t(f.k), 0.0);
    for (int i = 0; i < f.n; ++i)
        for (int c = 0; c < f.k; ++c)
            means[std::size_t(c)] +=
                X.values[std::size_t(i) * std::size_t(f.k) + std::size_t(c)] / f.n;
    std::vector<TermExtremes> out;
    for (int t = 0; t < X.nTerms(); ++t) {
        const int c = X.termStart[std::size_t(t)];
        const std::string& label = X.termLabels[std::size_t(t)];
        // A single column is not enough to make a term numeric; the column must also bear the
        // term's own label. Terms that fail either test are left out of the result.
        if (X.termColumns(t) != 1 || X.columnNames[std::size_t(c)] != label) continue; // a factor
        // Both extremes start from the first OTU's value, which is element c of the design, so the
        // design must have at least one row.
        TermExtremes e{
            label, FileNameOf(label), X.values[std::size_t(c)], X.values[std::size_t(c)], {}, {}};
        for (int i = 0; i < f.n; ++i) {
            // Row i, column c lies at i * k + c: with k = 3, row 2 and column 1 it is element 7.
            const double v = X.values[std::size_t(i) * std::size_t(f.k) + std::size_t(c)];
            e.min = std::min(e.min, v);
            e.max = std::max(e.max, v);
        }
        // Computed after the loop, when min and max are final.
        e.atMin = PredictedAt(f, means, c, e.min);
        e.atMax = PredictedAt(f, means, c, e.max);
        out.push_back(std::move(e));
    }
    return out;
}

namespace {

// A value with `digits` significant digits, as R prints a table's cells.
std::string Cell(double x, int digits) {
    return Format("%.*g", digits, x);
}

std::string MethodLine(const ShapeModelResult& r) {
    return r.phylogenetic ? "Phylogenetic generalized least squares on the additive tree "
                            "(Brownian motion)"
                          : "Ordinary least squares (no additive tree)";
}

std::string TypeLine(SumsOfSquares type) {
    switch (type) {
    case SumsOfSquares::TypeII:
        return "Sums of squares: type II (each term after those that do not contain it)";
    case SumsOfSquares::TypeIII:
        return "Sums of squares: type III (each term after all the others)";
    default:
        return "Sums of squares: type I (sequential)";
    }
}

// The table's cells, row by row, as text; blanks where R prints none.
std::vector<std::vector<std::string>> TableCells(const std::vector<AnovaRow>& rows) {
    std::vector<std::vector<std::string>> cells{{"", "Df", "SS", "MS", "Rsq", "F", "Z", "Pr(>F)"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const AnovaRow& a = rows[i];
        // The last two rows are not terms: of 4 rows, 0 and 1 are terms, 2 has no F, Z or P, and 3
        // is the total. Adding 2 to i, rather than subtracting it from the unsigned size, avoids
        // wrapping round in a table of fewer than two rows.
        const bool term = i + 2 < rows.size(), total = i + 1 == rows.size();
        // Z is optional even for a term and leaves a blank cell when it has no value.
        cells.push_back({a.term, std::to_string(a.df), Cell(a.SS, 5), total ? "" : Cell(a.MS, 5),
                         total ? "" : Cell(a.Rsq, 5), term ? Cell(a.F, 5) : "",
                         term && a.Z ? Cell(*a.Z, 5) : "", term ? Cell(a.P, 4) : ""});
    }
    return cells;
}

} // namespace

void ReportTable(const std::vector<std::vector<std::string>>& cells, const AddProc& report) {
    // The first row sets the number of columns, so cells must not be empty and no row may be
    // longer than the first.
    std::vector<size_t> width(cells[0].size(), 0);
    for (const auto& row : cells)
        for (size_t c = 0; c < row.size(); ++c)
            width[c] = std::max(width[c], row[c].size());
    for (const auto& row : cells) {
        std::string line = row[0] + std::string(width[0] - row[0].size(), ' ');
        for (size_t c = 1; c < row.size(); ++c)
            line += " " + std::string(width[c] - row[c].size(), ' ') + row[c];
        // Blank cells at the end of a row were padded to full width; the padding is cut so the
        // line ends at its last visible character.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        report(line);
    }
}

void ReportShapeModel(const ShapeModelResult& r, const AddProc& report) {
    const ShapeModelTest& t = r.analysis.test;
    report("@H......... Shape model .........");
    report("Model: shape ~ " + r.formula);
    report(MethodLine(r));
    report(TypeLine(r.analysis.model.type));
    report(Format("%d OTUs, %d shape coordinates, %d coefficients", r.analysis.model.n,
                  r.analysis.model.m, r.analysis.model.k));
    report(Format("Randomized residual permutations: %d, seed %s", t.permutations,
                  std::to_string(t.seed)));
    // P and Z still appear in the table after a cancelled run, so the reader is told that they
    // rest on fewer permutations.
    if (t.cancelled) report("The permutations were cancelled: P and Z are of those done");
    report(" ");
    ReportTable(TableCells(t.table), report);
    report(" ");
}

void WriteModelTable(const std::string& path, const ShapeModelResult& r) {
    const std::vector<AnovaRow>& rows = r.analysis.test.table;
    SafeFile file(path);
    CsvLine(file.out()) << ""
                        << "Df"
                        << "SS"
                        << "MS"
                        << "Rsq"
                        << "F"
                        << "Z"
                        << "P";
    for (size_t i = 0; i < rows.size(); ++i) {
        const AnovaRow& a = rows[i];
        // Positions are read as in TableCells, so the two must change together if the closing rows
        // ever change.
        const bool term = i + 2 < rows.size(), total = i + 1 == rows.size();
        CsvLine line(file.out());
        line << CsvCell(a.term) << std::to_string(a.df) << a.SS;
        // A line must fill all 8 columns of the header. The total row gets 3 cells, then 2 NA here
        // and 3 more below; the row before it has values in place of the first 2.
        if (total)
            line << "NA"
                 << "NA";
        else
            line << a.MS << a.Rsq;
        if (!term) {
            line << "NA"
                 << "NA"
                 << "NA";
            continue;
        }
        line << a.F;
        if (a.Z)
            line << *a.Z;
        else
            line << "NA";
        line << a.P;
    }
    // Reached only when all rows have been written without an exception.
    file.commit();
}

void WriteModelCoefficients(const std::string& path, const ShapeModelResult& r) {
    const ShapeModel& f = r.analysis.model;
    // Tmatrix counts from 1 and the coefficient array from 0, hence the + 1 on both indices below.
    Tmatrix B("Shape model coefficients", Tkind::Rectangular, f.k, f.m);
    for (int c = 0; c < f.k; ++c)
        for (int j = 0; j < f.m; ++j)
            B.at(c + 1, j + 1) = f.coefficients[std::size_t(c) * std::size_t(f.m) + std::size_t(j)];
    const std::vector<std::string> columns = CoordColumnNames(r.nLandmarks, r.nDims);
    // Rows are named after the design's columns, so a factor with several columns has several
    // rows. The coordinate names must number f.m, that is, landmarks times dimensions.
    WriteLabelledTable(path, B, {f.design.columnNames, columns, {}});
}
