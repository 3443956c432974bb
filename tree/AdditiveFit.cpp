/*
 * Estimates the inner nodes of an additive tree from the data at its tips by solving one sparse
 * linear system for each weight column. FitAdditiveTree runs the steps in order: branch
 * conductances go into B, HTUSystem splits them into tip and HTU neighbours, and SolveScores
 * solves the system column by column. The contrasts come from the edge list filled along with B.
 * At the end the system and its solver move into the fit, and the full coefficient matrices are
 * made from there on request.
 */
#include "tree/AdditiveFit.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "tree/ConductanceSolver.h"

namespace {
// Row h says that the diagonal times the score of h, less the conductance-weighted scores of its
// HTU neighbours, equals the conductance-weighted data of its tips. Columns up to n are OTUs and
// the rest are HTUs: with n = 4, column 3 goes to otus as 3 and column 6 to neighbours as HTU 2.
// Slot 0 stays unused so that HTU numbers index directly.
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
    Tmatrix B("1/branch lengths (rows=HTUs, cols = OTUs+HTUs)", Tkind::Rectangular, H, n + H);
    Tmatrix C("C matrix", Tkind::Rectangular, H, H);
    for (int k = 1; k <= H; ++k) {
        C.Putij(k, k, s.diagonal[size_t(k)]);
        for (auto [j, v] : s.otus[size_t(k)])
            B.Putij(k, j, v);
        for (auto [k2, v] : s.neighbours[size_t(k)]) {
            B.Putij(k, n + k2, v);
            // Negative because the HTU neighbours are unknowns too, and their terms stand on the
            // left side of the equation.
            C.Putij(k, k2, -v);
        }
    }
    B.print(report, 7, 4);
    C.print(report, 10, 5);
    Tmatrix inverse("C matrix-inverse", Tkind::Rectangular, H, H);
    std::vector<double> x(size_t(H) + 1);
    // Solving for a right side that is 1 at a and 0 elsewhere gives column a of the inverse. The
    // solution replaces x, so x is filled afresh each time.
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
            // The tips' share of the equation. An HTU joined to tips of value 3 and 4 by
            // conductances 2 and 0.5 gets 2 * 3 + 0.5 * 4 = 8.
            double sum = 0;
            for (auto [j, v] : s.otus[size_t(k)])
                sum += v * WeightMatrix.Getij(j, c);
            r[size_t(k)] = sum;
        }
        // Takes the right sides in r and leaves the scores in their place.
        solver.solve(r);
        for (int k = 1; k <= s.H; ++k)
            HTUWeightMatrix.at(k, c) = r[size_t(k)];
    }
}

// A root needs two branches, and the first two cannot both be of length 0.
void CheckRoot(const Tnode& root) {
    const Tnode* c1 = root.descend.get();
    const Tnode* c2 = c1 ? c1->sib.get() : nullptr;
    if (!c2) throw ElmkException("The root of the tree must have at least two branches");
    // Written as a negated test so that a sum that is NaN is rejected as well.
    if (!(c1->BLength + c2->BLength > 0))
        throw ElmkException("The first two branches below the root both have length 0");
}
} // namespace

// Made as the writers make their files, row by row, and kept.
const Tmatrix& TAdditiveFit::CoeffMatrix() const {
    if (!Coefficients) throw ElmkException("No additive fit");
    // Made once and not refreshed, so Coefficients must not be replaced after the first call.
    if (!coeffMatrix_) coeffMatrix_ = MatrixFromRows(*Coefficients);
    return *coeffMatrix_;
}

const Tmatrix& TAdditiveFit::ContrastCoeffs() const {
    if (!Contrasts) throw ElmkException("No additive fit");
    if (!contrastCoeffs_) contrastCoeffs_ = MatrixFromRows(*Contrasts);
    return *contrastCoeffs_;
}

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
    // The listing helpers call report without testing it, so an empty report must turn the listing
    // off here.
    bool listing = DetailedListing && report;
    TAdditiveFit fit;
    fit.nOTUs = n;

    // The system's tip numbers are used as row numbers of WeightMatrix, so both must count the
    // same OTUs.
    if (tree.nTreeOTUs != n)
        throw ElmkException(Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                                   tree.nTreeOTUs, n));
    CheckRoot(*root);

    TConductances B(n, tree.nHTUs());
    BuildConductances(top, B, fit.edges);
    fit.Contrasts = std::make_unique<TContrasts>(n, tree.nHTUs());
    // Reads fit.edges, so it has to follow BuildConductances.
    ComputeContrasts(top, n, tree.nHTUs(), fit.edges, *fit.Contrasts, report);
    if (listing) ReportStemLengths(*fit.Contrasts, n, tree.nHTUs(), report);

    THTUSystem system = HTUSystem(B);
    TConductanceSolver solver(system.diagonal, system.neighbours);
    if (listing) ReportSystem(system, n, solver, report);
    fit.HTUWeightMatrix = std::make_unique<Tmatrix>(
        "Weight mx. for HTUs - Arbolin", Tkind::Rectangular, system.H, WeightMatrix.nCols());
    SolveScores(system, solver, WeightMatrix, *fit.HTUWeightMatrix);
    fit.nHTUs = system.H;
    // Must stay last among the users of system and solver: the listing, the scores and the copy of
    // H above all need them before they are moved away.
    fit.Coefficients = std::make_unique<TCoeffRows>(std::move(system), std::move(solver), n);
    if (listing) MatrixFromRows(*fit.Coefficients)->print(report, 10, 5);
    if (shapes) BuildHTUList(*fit.HTUWeightMatrix, fit.nHTUs, *shapes, fit.HTUList);
    progress.position(100);
    return fit;
}
