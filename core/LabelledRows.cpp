/*
 * Puts CSV names over an existing matrix view and writes the result through WriteMatrixFile, with
 * helpers that make regular name lists. The constructor checks the lengths of the names, so a
 * mismatch throws before the writer is called.
 */
#include "core/LabelledRows.h"

#include "core/ElmkException.h"
#include "core/MatrixFile.h"
#include "core/NumberFormat.h"

#include <algorithm>

namespace {

void CheckLength(size_t given, int wanted, const char* what) {
    // An empty list passes: it means that no names of that sort were given.
    if (given != 0 && given != size_t(wanted))
        throw ElmkException(Format("Table names: %d %s for %d", int(given), what, wanted));
}

} // namespace

TLabelledRows::TLabelledRows(const TMatrixRows& values, TTableNames names)
    : values_(values), names_(std::move(names)) {
    // Checks the member, since the parameter has been moved from.
    CheckLength(names_.rows.size(), values_.nRows(), "row labels");
    CheckLength(names_.nodes.size(), values_.nRows(), "node numbers");
    CheckLength(names_.columns.size(), values_.nCols(), "column names");
}

void WriteLabelledTable(const std::string& fileName, const TMatrixRows& values, TTableNames names) {
    WriteMatrixFile(fileName, TLabelledRows(values, std::move(names)));
}

void WriteLabelledTable(const std::string& fileName, const Tmatrix& values, TTableNames names) {
    // The temporary view lives until the call returns, which covers the whole write.
    WriteLabelledTable(fileName, TStoredRows(values), std::move(names));
}

std::vector<std::string> CoordColumnNames(int p, int k) {
    static const char* const kAxes[] = {"X", "Y", "Z"};
    std::vector<std::string> names;
    names.reserve(size_t(std::max(p * k, 0)));
    // Points vary slowest: p = 2, k = 2 gives 1X, 1Y, 2X, 2Y. Only three axes have letters, so a
    // larger k adds no names.
    for (int i = 1; i <= p; ++i)
        for (int d = 0; d < k && d < 3; ++d)
            names.push_back(std::to_string(i) + kAxes[d]);
    return names;
}

std::vector<std::string> NumberedNames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}
