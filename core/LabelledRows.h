#pragma once
#include "core/MatrixRows.h"
#include "core/TableNames.h"

#include <string>

// The rows of a matrix with the names its CSV file gives them (TTableNames). The VNX and MATLAB
// layouts of the matrix stay as they are: they read the matrix's own labels, never these.
class TLabelledRows final : public TMatrixRows {
public:
    // values must outlive this view.
    TLabelledRows(const TMatrixRows& values, TTableNames names);

    std::string comment() const override { return values_.comment(); }
    Tkind kind() const override { return values_.kind(); }
    int nRows() const override { return values_.nRows(); }
    int nCols() const override { return values_.nCols(); }
    const TStringList* RowLabs() const override { return values_.RowLabs(); }
    const TStringList* ColLabs() const override { return values_.ColLabs(); }
    const TTableNames* TableNames() const override { return &names_; }
    void row(int i, int count, double* values) const override { values_.row(i, count, values); }

private:
    const TMatrixRows& values_;
    TTableNames names_;
};

// Writes the matrix in the layout of the file's extension (WriteMatrixFile); a .csv file gets
// the names. Raises ElmkException when a list of names is neither empty nor as long as the
// rows or columns it names.
void WriteLabelledTable(const std::string& fileName, const TMatrixRows& values, TTableNames names);
void WriteLabelledTable(const std::string& fileName, const Tmatrix& values, TTableNames names);
