/*
 * Computes principal warps from the inverse of the spline matrix L of the consensus, then scores
 * the aligned specimens on them. The steps form a chain: L is factored, inverted and decomposed,
 * and the eigenvectors feed the weight matrix, whose rows are specimens and whose columns are
 * coordinate pairs. ElmkException and memory failures end in one shared cleanup and a false
 * result.
 */
#include "shape/PartialWarps.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "numeric/EigenSym.h"
#include "shape/ThinPlateSpline.h"
#include "shape/UniformComponent.h"
#include "shape/WarpScores.h"

#include <new>
#include <optional>
#include <string>

namespace {

void report(const AddProc& Report, const std::string& line) {
    if (Report) Report(line);
}

std::unique_ptr<Tmatrix> newWeightMatrix(const TdataList& aligned, int n, bool uniform) {
    // Five landmarks with the uniform component give 2 * 2 + 2 = 6 columns, labelled 1X, 1Y, 2X,
    // 2Y, UniX, UniY. Without it the last pair is absent.
    const int cols = 2 * (n - 3) + (uniform ? 2 : 0);
    auto W = std::make_unique<Tmatrix>("Weight matrix (rows are specimens, cols are x,y pairs)",
                                       Tkind::Rectangular, aligned.Count(), cols);
    W->RowLabs() = std::make_unique<TStringList>();
    for (const auto& s : aligned)
        W->RowLabs()->push_back(s->ID());
    W->ColLabs() = std::make_unique<TStringList>();
    for (int j = 1; j <= cols; ++j) {
        const int k = (j + 1) / 2;
        const std::string warp = k > n - 3 ? "Uni" : std::to_string(k);
        W->ColLabs()->push_back(warp + (j % 2 == 1 ? "X" : "Y"));
    }
    return W;
}

void reportEnergies(const AddProc& Report, const TVect& energies, int n) {
    report(Report, " ");
    if (n < 4) {
        report(Report, "No principal warps because only 3 landmarks.");
    } else {
        report(Report, "Eigenvalues for each principal warp:");
        report(Report, Format("%3s %12s", "i", "Lambda"));
        for (int k = 1; k <= n - 3; ++k)
            report(Report, Format("%3d %12.5e", k, energies.geti(k)));
    }
    report(Report, "");
}

void scoreSpecimens(const TdataList& aligned, const TSpecimen& C, const Tmatrix& E, Tmatrix& W) {
    const int m = C.nLM() - 3;
    // One buffer is reused for each specimen, so its scores must be copied into W before the next
    // call.
    Txy scores(m);
    for (int i = 0; i < aligned.Count(); ++i) {
        PartialWarpScores(aligned[i], C, E, scores);
        for (int k = 1; k <= m; ++k) {
            W.Putij(i + 1, 2 * k - 1, scores.GetXY(k).x);
            W.Putij(i + 1, 2 * k, scores.GetXY(k).y);
        }
    }
}

} // namespace

bool PartialWarps(const TdataList& AlignedList, const TSpecimen& C,
                  std::unique_ptr<Tmatrix>& LMatrix, std::unique_ptr<Tmatrix>& LInverse,
                  std::unique_ptr<Tmatrix>& WeightMatrix, std::unique_ptr<Tmatrix>& PrincipalWarps,
                  std::unique_ptr<TVect>& BendingEnergies, std::unique_ptr<Tmatrix>& UniformBasis,
                  const AddProc& Report, int UniformMethod, bool showProgress) {
    // Declared outside the try block so that the gauge lasts until the function returns, on
    // failure too. When it is empty, the progress calls do nothing.
    std::optional<ProgressScope> gauge;
    if (showProgress) gauge.emplace(100);
    auto progress = [&](int p) {
        if (gauge) gauge->position(p);
    };
    BusyCursor busy;
    progress(0);
    const int n = C.nLM();
    std::string failure;
    try {
        // Thrown inside the try block so that too few landmarks take the same path of cleanup and
        // message as later errors.
        if (n < 3) throw ElmkException("Need at least three landmarks");
        // L has one row per landmark and three more for the affine part of a plane spline.
        const int m = n + 3;
        LMatrix = std::make_unique<Tmatrix>("L matrix", Tkind::dSymmetric, m, m);
        std::unique_ptr<TiVect> index = std::make_unique<TiVect>(m);
        BuildLMatrix(C, LMatrix, index);
        LInverse = std::make_unique<Tmatrix>("L inverse matrix", Tkind::dSymmetric, m, m);
        InvertFromLU(n, *LMatrix, LInverse, *index);
        progress(40);
        PrincipalWarps = std::make_unique<Tmatrix>("Principal warps", Tkind::Rectangular, n, n);
        BendingEnergies = std::make_unique<TVect>(n);
        // The order passed is n, not m: the decomposition covers the landmark block of the
        // inverse, which is the bending-energy matrix.
        EigenSym(n, *LInverse, *PrincipalWarps, *BendingEnergies);
        progress(60);
        // Whether there are uniform columns depends only on the method being non-zero, so the
        // later change from 3 to 4 does not affect the size.
        WeightMatrix = newWeightMatrix(AlignedList, n, UniformMethod != 0);
        reportEnergies(Report, *BendingEnergies, n);
        // Three landmarks leave n - 3 = 0 warps, hence nothing to score.
        if (n > 3) scoreSpecimens(AlignedList, C, *PrincipalWarps, *WeightMatrix);
        progress(90);
        int method = UniformMethod;
        if (method == 3 && n == 3) {
            report(Report, "Uniform method changed to regression because nLM=3");
            method = 4;
        }
        if (method != 0)
            UniformComponent(method, Report, AlignedList, C, PrincipalWarps, *WeightMatrix,
                             UniformBasis);
        progress(100);
        return true;
    } catch (const ElmkException& e) {
        failure = e.what();
    } catch (const std::bad_alloc&) {
        failure = "Out of memory allocating matrices";
    }
    // Reached only through the handlers above, since success returns inside the try block.
    LMatrix.reset();
    LInverse.reset();
    PrincipalWarps.reset();
    WeightMatrix.reset();
    ErrorBox(failure);
    return false;
}
