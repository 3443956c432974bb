#include "tree/AdditiveFit.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "tree/ConductanceSolver.h"

namespace {
// The system over the HTUs 1 .. H (row h: HTU h, the root first): C = diag(row sums) - the
// conductances between HTUs; M = the conductances to the OTUs. C x = M v puts every HTU at the
// weighted mean of its neighbours.
struct THTUSystem {
    int H = 0;
    std::vector<double> diagonal;                                // 1 .. H
    std::vector<std::vector<std::pair<int, double>>> neighbours; // (HTU h', conductance)
    std::vector<std::vector<std::pair<int, double>>> otus;       // (OTU j, conductance)
};

THTUSystem HTUSystem(const TConductances& B) {
    THTUSystem s;
    int n = B.n();
    s.H = B.nRows();
    s.diagonal.assign(size_t(s.H) + 1, 0.0);
    s.neighbours.resize(size_t(s.H) + 1);
    s.otus.resize(size_t(s.H) + 1);
    for (int h = 1; h <= s.H; ++h) {
        s.diagonal[size_t(h)] = B.RowSum(h);
        for (auto [column, value] : B.Row(h)) {
            if (column <= n)
                s.otus[size_t(h)].emplace_back(column, value);
            else
                s.neighbours[size_t(h)].emplace_back(column - n, value);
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

// The matrices of the detailed listing: B, C and the inverse of C, rows and columns by HTU.
void ReportSystem(const THTUSystem& s, int n, const TConductanceSolver& solver,
                  const AddProc& report) {
    int H = s.H;
    Tmatrix B("1/branch lengths (rows=HTUs, cols = OTUs+HTUs", Tkind::Rectangular, H, n + H);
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

// HTUWeightMatrix: row h holds the scores of HTU h.
void SolveScores(const THTUSystem& s, const TConductanceSolver& solver, const Tmatrix& WeightMatrix,
                 Tmatrix& HTUWeightMatrix) {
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
            HTUWeightMatrix.at(k, c) = r[size_t(k)];
    }
}

// CoeffMatrix = C⁻¹ M: row h expresses HTU h in the OTUs. C is symmetric, so row h of C⁻¹ is
// the solution for the h-th unit vector, and the row is built in storage order.
std::unique_ptr<Tmatrix> Coefficients(const THTUSystem& s, const TConductanceSolver& solver,
                                      int n) {
    auto coeff = std::make_unique<Tmatrix>("OTU to HTU coeff. matrix (root inserted as row 1)",
                                           Tkind::Rectangular, s.H, n);
    std::vector<double> y(size_t(s.H) + 1);
    for (int h = 1; h <= s.H; ++h) {
        std::fill(y.begin(), y.end(), 0.0);
        y[size_t(h)] = 1;
        solver.solve(y);
        double* row = coeff->row(h);
        for (int m = 1; m <= s.H; ++m)
            for (auto [j, v] : s.otus[size_t(m)])
                row[j - 1] += y[size_t(m)] * v;
        if (h % 200 == 0) ProcessMessages();
    }
    return coeff;
}

// A root needs two branches, and the first two cannot both be of length 0.
void CheckRoot(const Tnode& root) {
    const Tnode* c1 = root.descend.get();
    const Tnode* c2 = c1 ? c1->sib.get() : nullptr;
    if (!c2) throw ElmkException("The root of the tree must have at least two branches");
    if (!(c1->BLength + c2->BLength > 0))
        throw ElmkException("The first two branches below the root both have length 0");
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

    if (tree.nTreeOTUs != n)
        throw ElmkException(Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                                   tree.nTreeOTUs, n));
    CheckRoot(*root);

    TConductances B(n, tree.nHTUs());
    BuildConductances(top, B, fit.edges);
    TContrasts contrasts;
    ComputeContrasts(top, n, tree.nHTUs(), fit.edges, contrasts, report);
    fit.ContrastCoeffs = std::move(contrasts.ContrastCoeffs);
    if (listing) ReportStemLengths(contrasts, n, tree.nHTUs(), report);

    THTUSystem system = HTUSystem(B);
    TConductanceSolver solver(system.diagonal, system.neighbours);
    if (listing) ReportSystem(system, n, solver, report);
    fit.HTUWeightMatrix = std::make_unique<Tmatrix>(
        "Weight mx. for HTUs - Arbolin", Tkind::Rectangular, system.H, WeightMatrix.nCols());
    SolveScores(system, solver, WeightMatrix, *fit.HTUWeightMatrix);
    fit.nHTUs = system.H;
    fit.CoeffMatrix = Coefficients(system, solver, n);
    if (listing) fit.CoeffMatrix->print(report, 10, 5);
    if (shapes) BuildHTUList(*fit.HTUWeightMatrix, fit.nHTUs, *shapes, fit.HTUList);
    progress.position(100);
    return fit;
}
