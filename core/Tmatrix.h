#pragma once
#include "core/AddProc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class Tkind { Rectangular, dSymmetric, sSymmetric, HalfdSymmetric, HalfsSymmetric };

using TStringList = std::vector<std::string>;

// The program's matrix of doubles: a comment, a storage kind, optional row and column labels.
// Full kinds keep every element (row-major); the Half kinds keep the packed lower triangle, so
// (i, j) and (j, i) address the same value. Subscripts are 1-based and checked.
class Tmatrix {
public:
    Tmatrix(std::string comment, Tkind kind, int nRows, int nCols);

    int nRows() const { return FnRows; }
    int nCols() const { return FnCols; }
    Tkind kind() const { return Fkind; }
    bool isPacked() const {
        return Fkind == Tkind::HalfdSymmetric || Fkind == Tkind::HalfsSymmetric;
    }
    const std::string& comment() const { return Fcomment; }
    void setComment(std::string c) { Fcomment = std::move(c); }
    bool nc() const { return Fnc; }
    void setNc(bool v) { Fnc = v; }
    double Missing() const { return Fmissing; }
    void setMissing(double m) { Fmissing = m; }

    // Owned label lists; null when the matrix has none.
    std::unique_ptr<TStringList>& RowLabs() { return FRowLabs; }
    std::unique_ptr<TStringList>& ColLabs() { return FColLabs; }
    const TStringList* RowLabs() const { return FRowLabs.get(); }
    const TStringList* ColLabs() const { return FColLabs.get(); }

    double Getij(int i, int j) const;
    void Putij(int i, int j, double x);
    double geti(int i) const; // first column of a Rectangular matrix
    void Puti(int i, double x);

    // Unchecked access for loops that validated their ranges (1-based).
    double at(int i, int j) const { return store_[offset(i, j)]; }
    double& at(int i, int j) { return store_[offset(i, j)]; }
    // Row i of a full matrix as nCols contiguous values (unchecked, 1-based i).
    double* row(int i) { return store_.data() + size_t(i - 1) * size_t(FnCols); }
    const double* row(int i) const { return store_.data() + size_t(i - 1) * size_t(FnCols); }

    void print(const AddProc& add, int width, int decimal) const;
    // Writes the matrix as ".VNX", ".M" or ".CSV" by the extension.
    void save(const std::string& fileName) const;
    // Writes a VNX file with the columns in reverse order and fixed-point values.
    void saveRev(const std::string& fileName, int width, int decimal) const;

    void CopyTo(std::unique_ptr<Tmatrix>& dest) const;
    void TransposeTo(Tmatrix& dest) const;
    void Sum(const Tmatrix& A);
    void fill(double x);
    void ScalarMult(double x);

private:
    size_t offset(int i, int j) const {
        if (!isPacked()) return size_t(i - 1) * size_t(FnCols) + size_t(j - 1);
        if (i < j) std::swap(i, j);
        return size_t(i - 1) * size_t(i) / 2 + size_t(j - 1);
    }
    bool inside(int i, int j) const { return i >= 1 && i <= FnRows && j >= 1 && j <= FnCols; }

    std::string Fcomment;
    Tkind Fkind;
    int FnRows;
    int FnCols;
    bool Fnc = false;
    double Fmissing = 999.0;
    std::vector<double> store_;
    std::unique_ptr<TStringList> FRowLabs;
    std::unique_ptr<TStringList> FColLabs;
};

// A plain matrix of 32-bit integers, 1-based and checked.
class TiMatrix {
public:
    TiMatrix(int nRows, int nCols);
    int nRows() const { return FnRows; }
    int nCols() const { return FnCols; }
    void fill(std::int32_t x);
    std::int32_t Getij(int i, int j) const;
    void Putij(int i, int j, std::int32_t x);

private:
    int FnRows;
    int FnCols;
    std::vector<std::int32_t> FiMatrix;
};
