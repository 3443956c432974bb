#include "tree/UltrametricFit.h"

#include "core/Hooks.h"
#include "core/NumberFormat.h"

#include <vector>

namespace {
// The items still to be joined, as a list over the positions 1 .. n of the tree: an item is a
// run of positions and is known by its last one, which keeps the item's junction level with
// the next item. Joining items removes all but the last, so a join costs what it joins, where
// moving the items to the right of it along an array would cost what lies before it.
struct WorkItems {
    std::vector<double> L; // level of the junction with the next item; L[n] = -999
    std::vector<int> P;    // OTU number (> 0) or minus a cluster number
    std::vector<int> W;    // number of OTUs in the item
    std::vector<int> firstPosition;
    std::vector<int> next, prev;   // the list of items; 0 ends it
    std::vector<int> plateauFirst; // the scan's `first` when it reached the item
    int head = 1;
    int tail = 0;
};

WorkItems StartItems(const TTree_mx& tree) {
    int n = tree.nOTUs();
    const size_t size = size_t(n) + 1;
    WorkItems w{std::vector<double>(size),
                std::vector<int>(size),
                std::vector<int>(size, 1),
                std::vector<int>(size),
                std::vector<int>(size),
                std::vector<int>(size),
                std::vector<int>(size),
                1,
                n};
    double sign = tree.mx_type() == 5 ? -1.0 : 1.0;
    for (int k = 1; k <= n - 1; ++k)
        w.L[size_t(k)] = sign * tree.getLi(k);
    w.L[size_t(n)] = -999;
    for (int k = 1; k <= n; ++k) {
        w.P[size_t(k)] = tree.getIi(k);
        w.firstPosition[size_t(k)] = k;
        w.next[size_t(k)] = k < n ? k + 1 : 0;
        w.prev[size_t(k)] = k - 1;
    }
    return w;
}

// The leftmost plateau at a local maximum, scanning from item k with the plateau start
// `first`: the first item whose level exceeds the next one's closes the plateau; equal
// neighbours keep `first` where it is, so a run of equal maximal levels is joined at once.
void FindPlateau(WorkItems& w, int k, int& first, int& last) {
    for (;;) {
        const int next = w.next[size_t(k)];
        w.plateauFirst[size_t(k)] = first;
        if (w.L[size_t(k)] > w.L[size_t(next)]) {
            last = next;
            return;
        }
        if (next == w.tail) {
            last = w.tail;
            return;
        }
        if (w.L[size_t(k)] < w.L[size_t(next)]) first = next;
        k = next;
    }
}

void FormCluster(WorkItems& w, int j, int first, int last, bool weighted, const Tmatrix& WM,
                 const std::shared_ptr<const TSetOrder>& order, TUltrametricFit& fit) {
    fit.Clusters->Geti(j).SetRun(order, w.firstPosition[size_t(first)], last);
    int count = 0;
    for (int l = first;; l = w.next[size_t(l)]) {
        count += weighted ? 1 : w.W[size_t(l)];
        if (l == last) break;
    }
    Tmatrix& H = *fit.HTUWeightMatrix;
    for (int c = 1; c <= WM.nCols(); ++c) {
        double sum = 0;
        for (int l = first;; l = w.next[size_t(l)]) {
            const int p = w.P[size_t(l)];
            double v = p >= 1 ? WM.Getij(p, c) : H.Getij(-p, c);
            sum += (weighted ? 1 : w.W[size_t(l)]) * v;
            if (l == last) break;
        }
        H.Putij(j, c, sum / count);
    }
    if (!weighted) w.W[size_t(last)] = count;
    w.P[size_t(last)] = -j;
    w.firstPosition[size_t(last)] = w.firstPosition[size_t(first)];
}

// Leaves `last` in place of the items first .. last.
void Unlink(WorkItems& w, int first, int last) {
    const int before = w.prev[size_t(first)];
    w.prev[size_t(last)] = before;
    if (before)
        w.next[size_t(before)] = last;
    else
        w.head = last;
}

std::shared_ptr<const TSetOrder> PositionOrder(const TTree_mx& tree) {
    std::vector<int> otus(size_t(tree.nOTUs()));
    for (int k = 1; k <= tree.nOTUs(); ++k)
        otus[size_t(k - 1)] = tree.getIi(k);
    return std::make_shared<const TSetOrder>(std::move(otus));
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
    if (n >= 2) {
        std::shared_ptr<const TSetOrder> order = PositionOrder(TreeMx);
        WorkItems w = StartItems(TreeMx);
        // The items before the one a scan resumes from are unchanged by the join, so the scan
        // from the list's head would pass them as it did before and reach that item with the
        // same plateau start.
        int resume = w.head, resumeFirst = w.head;
        for (int j = 1; w.head != w.tail; ++j) {
            int first = resumeFirst, last = 0;
            FindPlateau(w, resume, first, last);
            progress.position(nearest(double(j) / n * 100));
            FormCluster(w, j, first, last, WeightedAverage, WeightMatrix, order, fit);
            Unlink(w, first, last);
            resume = w.prev[size_t(last)];
            if (resume) {
                resumeFirst = w.plateauFirst[size_t(resume)];
            } else {
                resume = resumeFirst = w.head;
            }
        }
    }
    fit.nHTUs = n - 1;
    if (shapes) BuildHTUList(*fit.HTUWeightMatrix, fit.nHTUs, *shapes, fit.HTUList);
    progress.position(100);
    fit.Clusters->print(report);
    return fit;
}
