#include "tree/UltrametricFit.h"

#include "core/Hooks.h"
#include "core/NumberFormat.h"

#include <vector>

namespace {
// Positions 1 .. n of the items still to be joined.
struct WorkItems {
    std::vector<double> L; // level of the junction with the next item; L[n] = -999
    std::vector<int> P;    // OTU number (> 0) or minus a cluster number
    std::vector<int> W;    // number of OTUs in the item
};

WorkItems StartItems(const TTree_mx& tree) {
    int n = tree.nOTUs();
    WorkItems w{std::vector<double>(size_t(n) + 1), std::vector<int>(size_t(n) + 1),
                std::vector<int>(size_t(n) + 1, 1)};
    double sign = tree.mx_type() == 5 ? -1.0 : 1.0;
    for (int k = 1; k <= n - 1; ++k)
        w.L[k] = sign * tree.getLi(k);
    w.L[n] = -999;
    for (int k = 1; k <= n; ++k)
        w.P[k] = tree.getIi(k);
    return w;
}

// The leftmost plateau at a local maximum, from start on.
void FindPlateau(const WorkItems& w, int n, int start, int& first, int& last) {
    first = start;
    for (int k = start; k <= n - 1; ++k) {
        if (w.L[k] > w.L[k + 1]) {
            last = k + 1;
            return;
        }
        if (k == n - 1) {
            last = n;
            return;
        }
        if (w.L[k] < w.L[k + 1]) first = k + 1;
    }
    last = n;
}

void FormCluster(WorkItems& w, int j, int first, int last, bool weighted, const Tmatrix& WM,
                 TUltrametricFit& fit) {
    TSet& set = fit.Clusters->Geti(j);
    int count = 0;
    for (int l = first; l <= last; ++l) {
        if (w.P[l] > 0)
            set.seti(w.P[l], true);
        else
            set.Or(fit.Clusters->Geti(-w.P[l]));
        count += weighted ? 1 : w.W[l];
    }
    Tmatrix& H = *fit.HTUWeightMatrix;
    for (int c = 1; c <= WM.nCols(); ++c) {
        double sum = 0;
        for (int l = first; l <= last; ++l) {
            double v = w.P[l] >= 1 ? WM.Getij(w.P[l], c) : H.Getij(-w.P[l], c);
            sum += (weighted ? 1 : w.W[l]) * v;
        }
        H.Putij(j, c, sum / count);
    }
    if (!weighted) w.W[last] = count;
    w.P[last] = -j;
}
} // namespace

TUltrametricFit FitUltrametricTree(const TTree_mx& TreeMx, const Tmatrix& WeightMatrix,
                                   bool WeightedAverage, const TShapeInputs* shapes,
                                   const AddProc& report) {
    ProgressScope progress(100);
    progress.position(0);
    BusyCursor busy;
    int n = TreeMx.nOTUs();
    TUltrametricFit fit;
    fit.HTUWeightMatrix = std::make_unique<Tmatrix>(
        "Weight mx. for HTUs - Arbolin", Tkind::Rectangular, n - 1, WeightMatrix.nCols());
    fit.Clusters = std::make_unique<TSet_matrix>(n - 1, n);
    WorkItems w = StartItems(TreeMx);
    int start = 1, j = 0;
    while (start <= n - 1) {
        int first = start, last = start;
        FindPlateau(w, n, start, first, last);
        ++j;
        progress.position(nearest(double(j) / n * 100));
        FormCluster(w, j, first, last, WeightedAverage, WeightMatrix, fit);
        int d = last - first;
        int oldStart = start;
        start += d;
        for (int k = first - 1; k >= oldStart; --k) {
            w.L[k + d] = w.L[k];
            w.P[k + d] = w.P[k];
            w.W[k + d] = w.W[k];
        }
    }
    fit.nHTUs = n - 1;
    if (shapes) BuildHTUList(*fit.HTUWeightMatrix, fit.nHTUs, *shapes, fit.HTUList);
    progress.position(100);
    fit.Clusters->print(report);
    return fit;
}
