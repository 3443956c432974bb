#pragma once
#include "core/Tmatrix.h"

#include <cassert>
#include <vector>

// Row-major 1-based working storage for the decompositions. Callers validate their ranges once;
// the element access is unchecked (asserted in debug builds).
class DenseWork {
public:
    DenseWork(int rows, int cols)
        : rows_(rows), cols_(cols), v_(size_t(rows) * size_t(cols), 0.0) {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    double& operator()(int i, int j) {
        assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
        return v_[size_t(i - 1) * size_t(cols_) + size_t(j - 1)];
    }
    double operator()(int i, int j) const {
        assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
        return v_[size_t(i - 1) * size_t(cols_) + size_t(j - 1)];
    }
    double* row(int i) { return v_.data() + size_t(i - 1) * size_t(cols_); }
    const double* row(int i) const { return v_.data() + size_t(i - 1) * size_t(cols_); }

    // The leading rows x cols block of m, optionally transposed (element (i, j) := m(j, i)).
    static DenseWork from(const Tmatrix& m, int rows, int cols, bool transposed);
    // Writes this storage (or its transpose) into the leading block of m.
    void to(Tmatrix& m, bool transposed) const;

private:
    int rows_;
    int cols_;
    std::vector<double> v_;
};

// A 1-based vector of doubles for working storage.
class WorkVec {
public:
    explicit WorkVec(int n) : v_(size_t(n) + 1, 0.0) {}
    double& operator[](int i) {
        assert(i >= 0 && size_t(i) < v_.size());
        return v_[size_t(i)];
    }
    double operator[](int i) const {
        assert(i >= 0 && size_t(i) < v_.size());
        return v_[size_t(i)];
    }

private:
    std::vector<double> v_;
};
