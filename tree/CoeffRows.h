#pragma once
#include "core/MatrixRows.h"
#include "tree/ConductanceSolver.h"

#include <utility>
#include <vector>

// The system of the additive fit over the HTUs 1 .. H (row h: HTU h, the root first):
// C = diag(row sums) - the conductances between HTUs; M = the conductances to the OTUs.
// C x = M v puts every HTU at the weighted mean of its neighbours.
struct THTUSystem {
    int H = 0;
    std::vector<double> diagonal;                                // 1 .. H
    std::vector<std::vector<std::pair<int, double>>> neighbours; // (HTU h', conductance)
    std::vector<std::vector<std::pair<int, double>>> otus;       // (OTU j, conductance)
};

// Row h of CoeffMatrix = C⁻¹ M into row[0 .. n-1] (which must hold zeros): HTU h expressed in
// the OTUs. C is symmetric, so row h of C⁻¹ is the solution y for the h-th unit vector.
void CoefficientRow(const THTUSystem& s, const TConductanceSolver& solver, int h,
                    std::vector<double>& y, double* row);

// CoeffMatrix ("OTU to HTU coeff. matrix (root inserted as row 1)", H x n) made row by row
// from the system and its factored solver: O(n) memory, O(n) time per row.
class TCoeffRows final : public TMatrixRows {
public:
    TCoeffRows(THTUSystem system, TConductanceSolver solver, int n);

    const THTUSystem& system() const { return system_; }
    const TConductanceSolver& solver() const { return solver_; }

    std::string comment() const override {
        return "OTU to HTU coeff. matrix (root inserted as row 1)";
    }
    Tkind kind() const override { return Tkind::Rectangular; }
    int nRows() const override { return system_.H; }
    int nCols() const override { return n_; }
    void row(int h, int count, double* values) const override;

private:
    THTUSystem system_;
    TConductanceSolver solver_;
    int n_;
    mutable std::vector<double> y_, row_;
};
