#include "tree/AdditiveFit.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "tree/ConductanceSolver.h"

namespace {
// The system over the internal nodes 1 .. H (the rows of B with a positive sum): C = diag(row
// sums) - conductances between internal nodes; M = the OTU columns of B.
struct TInternalSystem {
    int H = 0;
    std::vector<double> diagonal;                                // 1 .. H
    std::vector<std::vector<std::pair<int, double>>> neighbours; // internal conductances
    std::vector<std::vector<std::pair<int, double>>> otus;       // (OTU j, B(k, j))
};

TInternalSystem InternalSystem(const TConductances& B) {
    TInternalSystem s;
    int n = B.n();
    for (int k = 1; k <= B.nRows(); ++k)
        if (B.RowSum(k) > 0) ++s.H;
    s.diagonal.assign(size_t(s.H) + 1, 0.0);
    s.neighbours.resize(size_t(s.H) + 1);
    s.otus.resize(size_t(s.H) + 1);
    for (int k = 1; k <= s.H; ++k) {
        s.diagonal[size_t(k)] = B.RowSum(k);
        for (auto [column, value] : B.Row(k)) {
            if (column <= n)
                s.otus[size_t(k)].emplace_back(column, value);
            else if (column - n <= s.H)
                s.neighbours[size_t(k)].emplace_back(column - n, value);
        }
    }
    return s;
}

void ReportStemLengths(const TContrasts& c, int n, int nHTUs, const AddProc& report) {
    report("");
    report("Adjusted stem lengths for HTUs");
    report("  HTU     length");
    for (int h = 1; h <= nHTUs; ++h)
        report(Format("%5d %10.5f", h, c.StemLengths[size_t(n + h)]));
    report("");
}

// The matrices of the detailed listing: B, C and the inverse of C.
void ReportSystem(const TInternalSystem& s, int n, const TConductanceSolver& solver,
                  const AddProc& report) {
    int H = s.H;
    Tmatrix B("1/branch lengths (rows=HTUs, cols = OTUs+HTUs)", Tkind::Rectangular, H, n + H);
    Tmatrix C("C matrix", Tkind::Rectangular, H, H);
    for (int k = 1; k <= H; ++k) {
        C.Putij(k, k, s.diagonal[size_t(k)]);
        for (auto [j, v] : s.otus[size_t(k)])
            B.Putij(k, j, v);
        for (auto [k2, v] : s.neighbours[size_t(k)]) {
            B.Putij(k, n + k2, v);
            C.Putij(k, k2, -v);
        }
    }
    B.print(report, 7, 4);
    C.print(report, 10, 5);
    Tmatrix inverse("C matrix-inverse", Tkind::Rectangular, H, H);
    std::vector<double> x(size_t(H) + 1);
    for (int a = 1; a <= H; ++a) {
        std::fill(x.begin(), x.end(), 0.0);
        x[size_t(a)] = 1;
        solver.solve(x);
        for (int k = 1; k <= H; ++k)
            inverse.Putij(k, a, x[size_t(k)]);
    }
    inverse.print(report, 10, 5);
}

// Rows 2 .. H+1 of HTUWeightMatrix: the internal nodes' scores.
void SolveScores(const TInternalSystem& s, const TConductanceSolver& solver,
                 const Tmatrix& WeightMatrix, Tmatrix& HTUWeightMatrix) {
    std::vector<double> r(size_t(s.H) + 1);
    for (int c = 1; c <= WeightMatrix.nCols(); ++c) {
        for (int k = 1; k <= s.H; ++k) {
            double sum = 0;
            for (auto [j, v] : s.otus[size_t(k)])
                sum += v * WeightMatrix.Getij(j, c);
            r[size_t(k)] = sum;
        }
        solver.solve(r);
        for (int k = 1; k <= s.H; ++k)
            HTUWeightMatrix.at(k + 1, c) = r[size_t(k)];
    }
}

// CoeffMatrix: row 1 the root's weights from the contrasts, row k+1 := row k of C⁻¹ M. C is
// symmetric, so row k of C⁻¹ is the solution for the k-th unit vector, and the row is built in
// storage order.
std::unique_ptr<Tmatrix> Coefficients(const TInternalSystem& s, const TConductanceSolver& solver,
                                      int n, const std::vector<double>& rootCoeffs) {
    auto coeff = std::make_unique<Tmatrix>("OTU to HTU coeff. matrix (root inserted as row 1)",
                                           Tkind::Rectangular, s.H + 1, n);
    for (int j = 1; j <= n; ++j)
        coeff->at(1, j) = rootCoeffs[size_t(j - 1)];
    std::vector<double> y(size_t(s.H) + 1);
    for (int k = 1; k <= s.H; ++k) {
        std::fill(y.begin(), y.end(), 0.0);
        y[size_t(k)] = 1;
        solver.solve(y);
        double* row = coeff->row(k + 1);
        for (int m = 1; m <= s.H; ++m)
            for (auto [j, v] : s.otus[size_t(m)])
                row[j - 1] += y[size_t(m)] * v;
        if (k % 200 == 0) ProcessMessages();
    }
    return coeff;
}

// The root lies on the branch joining its first two children, at the point their lengths give.
void RootScores(const Tnode& root, const Tmatrix& WeightMatrix, Tmatrix& HTUWeightMatrix) {
    const Tnode* c1 = root.descend.get();
    const Tnode* c2 = c1 ? c1->sib.get() : nullptr;
    if (!c2) throw ElmkException("The root of the tree must have at least two branches");
    double l1 = c1->BLength, l2 = c2->BLength;
    if (!(l1 + l2 > 0))
        throw ElmkException("The first two branches below the root both have length 0");
    double w1 = l2 / (l1 + l2);
    double w2 = 1 - w1;
    auto value = [&](const Tnode* child, int c) {
        return child->ID <= 0 ? HTUWeightMatrix.Getij(1 - child->ID, c)
                              : WeightMatrix.Getij(child->ID, c);
    };
    for (int c = 1; c <= WeightMatrix.nCols(); ++c)
        HTUWeightMatrix.Putij(1, c, w1 * value(c1, c) + w2 * value(c2, c));
}
} // namespace

TAdditiveFit FitAdditiveTree(const TAdditiveTree& tree, const Tmatrix& WeightMatrix,
                             bool DetailedListing, const TShapeInputs* shapes,
                             const AddProc& report) {
    ProgressScope progress(100);
    progress.position(0);
    BusyCursor busy;
    const Tnode* top = tree.TreeRoot.get();
    const Tnode* root = tree.Root();
    if (!root) throw ElmkException("No additive tree");
    int n = WeightMatrix.nRows();
    bool listing = DetailedListing && report;
    TAdditiveFit fit;
    fit.nOTUs = n;

    TConductances B(n);
    BuildConductances(top, B, fit.edges);
    TContrasts contrasts;
    ComputeContrasts(top, n, tree.nHTUs(), fit.edges, contrasts, report);
    fit.ContrastCoeffs = std::move(contrasts.ContrastCoeffs);
    if (listing) ReportStemLengths(contrasts, n, tree.nHTUs(), report);

    TInternalSystem system = InternalSystem(B);
    TConductanceSolver solver(system.diagonal, system.neighbours);
    if (listing) ReportSystem(system, n, solver, report);
    fit.HTUWeightMatrix = std::make_unique<Tmatrix>(
        "Weight mx. for HTUs - Arbolin", Tkind::Rectangular, system.H + 1, WeightMatrix.nCols());
    SolveScores(system, solver, WeightMatrix, *fit.HTUWeightMatrix);
    fit.nHTUs = system.H + 1;
    fit.CoeffMatrix = Coefficients(system, solver, n, contrasts.RootCoeffs);
    if (listing) fit.CoeffMatrix->print(report, 10, 5);
    RootScores(*root, WeightMatrix, *fit.HTUWeightMatrix);
    if (shapes) BuildHTUList(*fit.HTUWeightMatrix, fit.nHTUs, *shapes, fit.HTUList);
    progress.position(100);
    return fit;
}
