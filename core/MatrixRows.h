#pragma once
#include "core/TableNames.h"
#include "core/Tmatrix.h"

#include <memory>
#include <string>

// A matrix handed over one row at a time: what the matrix file writers read, so that a matrix
// too large to hold in memory can be written from a generator of its rows as well as from a
// Tmatrix.
class TMatrixRows {
public:
    virtual ~TMatrixRows() = default;
    virtual std::string comment() const = 0;
    virtual Tkind kind() const = 0;
    virtual int nRows() const = 0;
    virtual int nCols() const = 0;
    virtual const TStringList* RowLabs() const { return nullptr; }
    virtual const TStringList* ColLabs() const { return nullptr; }
    // The names of the CSV layout (header, row labels, node numbers); null: the labels above.
    virtual const TTableNames* TableNames() const { return nullptr; }
    // Columns 1 .. count (count <= nCols) of row i into values[0 .. count-1]; for the symmetric
    // kinds the columns after i are the upper triangle. Rows are asked for in increasing order.
    virtual void row(int i, int count, double* values) const = 0;
};

// The rows of a Tmatrix (which must outlive this view).
class TStoredRows final : public TMatrixRows {
public:
    explicit TStoredRows(const Tmatrix& m) : m_(m) {}
    std::string comment() const override { return m_.comment(); }
    Tkind kind() const override { return m_.kind(); }
    int nRows() const override { return m_.nRows(); }
    int nCols() const override { return m_.nCols(); }
    const TStringList* RowLabs() const override { return m_.RowLabs(); }
    const TStringList* ColLabs() const override { return m_.ColLabs(); }
    void row(int i, int count, double* values) const override;

private:
    const Tmatrix& m_;
};

// The whole matrix in memory, with copies of the labels (for the symmetric kinds the lower
// triangle is asked for).
std::unique_ptr<Tmatrix> MatrixFromRows(const TMatrixRows& rows);
