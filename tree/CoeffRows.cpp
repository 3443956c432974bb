/*
 * Makes one row of C⁻¹ M at a time: a unit vector is solved through the factored tree, then each
 * solved entry spreads its HTU's conductances over the OTU columns.
 */
#include "tree/CoeffRows.h"

#include "core/ElmkException.h"

#include <algorithm>

void CoefficientRow(const THTUSystem& s, const TConductanceSolver& solver, int h,
                    std::vector<double>& y, double* row) {
    std::fill(y.begin(), y.end(), 0.0);
    y[size_t(h)] = 1;
    solver.solve(y);
    for (int m = 1; m <= s.H; ++m)
        for (auto [j, v] : s.otus[size_t(m)])
            row[j - 1] += y[size_t(m)] * v;
}

TCoeffRows::TCoeffRows(THTUSystem system, TConductanceSolver solver, int n)
    : system_(std::move(system)), solver_(std::move(solver)), n_(n), y_(size_t(system_.H) + 1),
      row_(size_t(std::max(n, 0))) {}

void TCoeffRows::row(int h, int count, double* values) const {
    if (h < 1 || h > system_.H || count < 0 || count > n_)
        ThrowSubscript("TCoeffRows.row", h, count);
    // The buffer spans all n columns because OTU numbers index it directly; count limits only the
    // copy.
    std::fill(row_.begin(), row_.end(), 0.0);
    CoefficientRow(system_, solver_, h, y_, row_.data());
    std::copy_n(row_.begin(), count, values);
}
