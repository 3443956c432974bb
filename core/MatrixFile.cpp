/*
 * Writes a matrix as VNX, MATLAB or CSV text, fetching one row at a time into a single buffer that
 * the layouts share. WriteMatrixFile picks the layout from the extension, checks the disk space,
 * and commits the file once the text is flushed. The layouts differ in what they ask of a row: VNX
 * takes the lower triangle of symmetric kinds, the other two take all columns. Rows are requested
 * in increasing order, as TMatrixRows demands.
 */
#include "core/MatrixFile.h"

#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/SafeFile.h"
#include "core/TextWriter.h"
#include "core/VnxLabel.h"

#include <algorithm>
#include <vector>

namespace {

bool IsRectangular(const TMatrixRows& m) {
    return m.kind() == Tkind::Rectangular;
}

// Values in row i of a VNX file: all columns, or the lower triangle of the symmetric kinds.
int VnxRowLength(const TMatrixRows& m, int i) {
    // Row 3 of a 5 x 5 symmetric matrix has 3 values, row 5 has 5.
    return IsRectangular(m) ? m.nCols() : std::min(i, m.nCols());
}

std::string LabelOr(const TStringList* labels, int i, const char* fallback) {
    // A list that is too short or holds an empty label falls back to the numbered name, so the
    // line still has one label per row or column.
    if (labels && size_t(i - 1) < labels->size() && !(*labels)[size_t(i - 1)].empty())
        return VnxLabelText((*labels)[size_t(i - 1)]);
    return Format(fallback, i);
}

void WriteLabelLine(TTextWriter& w, const TStringList* labels, int count, const char* fallback) {
    for (int i = 1; i <= count; ++i) {
        w.put(LabelOr(labels, i, fallback));
        w.put(' ');
    }
    w.put('\n');
}

void WriteVnx(TTextWriter& w, const TMatrixRows& m, std::vector<double>& values) {
    w.put("\" ");
    w.put(m.comment());
    w.put('\n');
    w.put(VnxTypeDigit(m.kind()));
    w.integer(m.nRows());
    // The L announces a label line, so it must depend on the same test as the WriteLabelLine call
    // below. Row labels come before column labels.
    if (m.RowLabs()) w.put('L');
    w.put(' ');
    w.integer(m.nCols());
    if (m.ColLabs()) w.put('L');
    w.put(" 0\n");
    if (m.RowLabs()) WriteLabelLine(w, m.RowLabs(), m.nRows(), "Row_%d");
    if (m.ColLabs()) WriteLabelLine(w, m.ColLabs(), m.nCols(), "Col_%d");
    for (int i = 1; i <= m.nRows(); ++i) {
        const int count = VnxRowLength(m, i);
        m.row(i, count, values.data());
        // A line break after every 10th value unless it is the row's last.
        for (int k = 1; k <= count; ++k) {
            w.scientific(values[size_t(k - 1)]);
            w.put(' ');
            // With 20 values the line breaks after the 10th only; the 20th is followed by the
            // row's own line break.
            if (k % 10 == 0 && k != count) w.put('\n');
        }
        w.put('\n');
    }
}

void WriteMatlab(TTextWriter& w, const TMatrixRows& m, const std::string& fileName,
                 std::vector<double>& values) {
    std::string name = LowerCase(FileNamePart(fileName));
    // A MATLAB variable name cannot contain blanks.
    std::erase(name, ' ');
    w.put(name);
    w.put("Mx = [");
    const int nCols = m.nCols();
    for (int i = 1; i <= m.nRows(); ++i) {
        m.row(i, nCols, values.data());
        for (int j = 1; j <= nCols; ++j) {
            w.scientific(values[size_t(j - 1)]);
            w.put(j < nCols ? " ," : " ");
        }
        // Inside the brackets a line break separates matrix rows; the last row is closed by the
        // bracket instead.
        if (i < m.nRows()) w.put('\n');
    }
    w.put("];\n");
}

std::string CsvLabel(const TStringList* labels, int i, const char* fallback) {
    if (labels && size_t(i - 1) < labels->size()) {
        // CsvCell trims, so a label made of blanks comes back empty and gets the numbered name
        // too.
        std::string cell = CsvCell((*labels)[size_t(i - 1)]);
        if (!cell.empty()) return cell;
    }
    return Format(fallback, i);
}

// The names of the CSV layout: those given for it, else the matrix's own labels.
const TStringList* CsvRowNames(const TMatrixRows& m) {
    const TTableNames* names = m.TableNames();
    // Each list falls back by itself: a table may name its columns and still use the matrix's own
    // row labels.
    return names && !names->rows.empty() ? &names->rows : m.RowLabs();
}
const TStringList* CsvColumnNames(const TMatrixRows& m) {
    const TTableNames* names = m.TableNames();
    return names && !names->columns.empty() ? &names->columns : m.ColLabs();
}
const std::vector<int>* CsvNodes(const TMatrixRows& m) {
    const TTableNames* names = m.TableNames();
    return names && !names->nodes.empty() ? &names->nodes : nullptr;
}

// A header row of column names over an empty cell, then one row per matrix row that starts
// with its label (Row_i without one) and, for the rows of tree nodes, the node number; R's
// read.csv(file, row.names = 1) and spreadsheets take them for the names.
void WriteCsv(TTextWriter& w, const TMatrixRows& m, std::vector<double>& values) {
    const char separator = CsvSeparator();
    const int nCols = m.nCols();
    const TStringList* rowNames = CsvRowNames(m);
    const TStringList* columnNames = CsvColumnNames(m);
    const std::vector<int>* nodes = CsvNodes(m);
    // The first header cell stays empty because the line opens with a separator. With node numbers
    // and columns a and b, and a comma as separator, it reads ",node,a,b".
    if (nodes) {
        w.put(separator);
        w.put("node");
    }
    for (int j = 1; j <= nCols; ++j) {
        w.put(separator);
        w.put(CsvLabel(columnNames, j, "Col_%d"));
    }
    w.put('\n');
    for (int i = 1; i <= m.nRows(); ++i) {
        m.row(i, nCols, values.data());
        w.put(CsvLabel(rowNames, i, "Row_%d"));
        if (nodes) {
            w.put(separator);
            const int node = (*nodes)[size_t(i - 1)];
            // Zero or a negative number marks a row without a node; NA is R's missing value.
            if (node > 0)
                w.integer(node);
            else
                w.put("NA");
        }
        for (int j = 1; j <= nCols; ++j) {
            w.put(separator);
            w.scientific(values[size_t(j - 1)]);
        }
        w.put('\n');
    }
    w.put('\n');
}

} // namespace

const char* VnxTypeDigit(Tkind kind) {
    switch (kind) {
    case Tkind::Rectangular:
        return "1 ";
    case Tkind::dSymmetric:
    case Tkind::HalfdSymmetric:
        return "2 ";
    default:
        return "3 ";
    }
}

double LeastMatrixFileSize(const std::string& upperExt, const TMatrixRows& m) {
    // Computed in double, since rows * cols can exceed an int. A symmetric VNX matrix of 4 rows
    // has 4 * 5 / 2 = 10 values, so at least 210 bytes.
    const double rows = m.nRows(), cols = m.nCols();
    double values = rows * cols;
    if (upperExt == ".VNX" && !IsRectangular(m)) values = rows * (rows + 1) / 2;
    // Every value takes at least 21 characters ("1.00000000000000E+000").
    return values * 21;
}

void WriteMatrixFile(const std::string& fileName, const TMatrixRows& m) {
    const std::string ext = UpperExt(fileName);
    if (ext != ".VNX" && ext != ".M" && ext != ".CSV")
        throw ElmkException("Invalid file type: " + ext);
    BusyCursor busy;
    CheckFreeSpace(fileName, LeastMatrixFileSize(ext, m));
    SafeFile file(fileName);
    // Holds the longest row any layout asks for, with at least one element even for a matrix
    // without columns.
    std::vector<double> values(size_t(std::max(m.nCols(), 1)));
    {
        TTextWriter w(file.out());
        if (ext == ".VNX")
            WriteVnx(w, m, values);
        else if (ext == ".M")
            WriteMatlab(w, m, fileName, values);
        else
            WriteCsv(w, m, values);
        // The text must reach the stream before the commit, and the writer is gone by then. An
        // exception on the way skips the commit.
        w.flush();
    }
    file.commit();
}
