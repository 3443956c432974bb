/*
 * Converts between a stored matrix and the row-by-row view, in both directions. Rectangular rows
 * are handled whole, symmetric kinds element by element or by their lower triangle.
 */
#include "core/MatrixRows.h"

#include <algorithm>
#include <vector>

void TStoredRows::row(int i, int count, double* values) const {
    // A rectangular row is copied as one run of values; other kinds go through at(i, j), which
    // also serves columns beyond i.
    if (m_.kind() == Tkind::Rectangular) {
        std::copy_n(m_.row(i), count, values);
        return;
    }
    for (int j = 1; j <= count; ++j)
        values[j - 1] = m_.at(i, j);
}

std::unique_ptr<Tmatrix> MatrixFromRows(const TMatrixRows& rows) {
    auto m = std::make_unique<Tmatrix>(rows.comment(), rows.kind(), rows.nRows(), rows.nCols());
    if (rows.RowLabs()) m->RowLabs() = std::make_unique<TStringList>(*rows.RowLabs());
    if (rows.ColLabs()) m->ColLabs() = std::make_unique<TStringList>(*rows.ColLabs());
    std::vector<double> values(size_t(std::max(rows.nCols(), 0)));
    const bool full = rows.kind() == Tkind::Rectangular;
    for (int i = 1; i <= rows.nRows(); ++i) {
        // For a symmetric kind row 2 asks for 2 values, so each pair is set once.
        const int count = full ? rows.nCols() : std::min(i, rows.nCols());
        rows.row(i, count, values.data());
        for (int j = 1; j <= count; ++j)
            m->at(i, j) = values[size_t(j - 1)];
    }
    return m;
}
