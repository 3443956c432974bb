// Standardized contrasts. X(j, node) is the weight of OTU j in the ancestral estimate at a node;
// it is 1 at OTU j's tip, and each contrast carries it one node up: to the node of a contrast
// from its first child with the factor v2 / s, from its second child with v1 / s, and not at all
// from a third child or through a node without a contrast; a node with one child passes it on
// unchanged (its estimate is its child's). So the coefficients of OTU j follow
// from the path of its tip to the root, and a row of the n x nHTUs matrix takes O(depth).
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "tree/AdditiveFit.h"

#include <algorithm>
#include <cmath>

namespace {
int NodeIndex(const Tnode& node, int n) {
    return node.ID > 0 ? node.ID : n + 1 - node.ID;
}

class TContrastWork {
public:
    TContrastWork(int n, TContrasts& out, const AddProc& report)
        : n_(n), out_(out), report_(report) {}

    void setStem(int node, double length) { stem(node) = length; }

    // The place of a node below its parent, for the walk from a tip to the root.
    void link(const Tnode& node) {
        if (!node.descend && (node.ID < 1 || node.ID > n_))
            ThrowSubscript("ContrastCoeffs", node.ID, 1);
        const Tnode* parent = node.parent;
        if (!parent || !parent->parent) return; // the top node and the root
        const int i = index(node), p = index(*parent);
        const int size = static_cast<int>(out_.ParentIndex.size());
        if (i >= size || p >= size) ThrowSubscript("ContrastCoeffs", i, p);
        out_.ParentIndex[size_t(i)] = p;
        const Tnode* first = parent->descend.get();
        out_.ChildRank[size_t(i)] = &node == first ? 1 : &node == first->sib.get() ? 2 : 3;
    }

    // The contrast between the first two children a and b of node c.
    void ContrastAtNode(const Tnode& a, const Tnode& b, const Tnode& c) {
        int ia = index(a), ib = index(b), ic = index(c);
        int h = ic - n_;
        if (h < 1 || h > out_.nCols()) ThrowSubscript("ContrastCoeffs", 1, h);
        double v1 = stem(ia), v2 = stem(ib), s = v1 + v2;
        if (!(s > 0)) {
            if (report_)
                report_(Format("%5d %5d %5d - %5d %5d %5d - %10.5f %10.5f", 0, h - 1, ic - 1, ia,
                               ib, ic, v1, v2));
            return;
        }
        out_.AtHTU[size_t(h)] = {true, false, v1, v2, s, 1 / std::sqrt(s)};
        stem(ic) += v1 * v2 / s;
    }

    // Node c with the single child a: no contrast; a's estimate and adjusted stem move up to c.
    void SingleChild(const Tnode& a, const Tnode& c) {
        int ia = index(a), ic = index(c);
        int h = ic - n_;
        if (h < 1 || h > out_.nCols()) ThrowSubscript("ContrastCoeffs", 1, h);
        out_.AtHTU[size_t(h)].single = true;
        stem(ic) += stem(ia);
        if (report_) report_(Format("HTU %d has one branch below it and no contrast", h));
    }

private:
    int index(const Tnode& node) const { return NodeIndex(node, n_); }

    double& stem(int node) {
        if (node < 1 || node >= static_cast<int>(out_.StemLengths.size()))
            ThrowSubscript("StemLengths", node);
        return out_.StemLengths[size_t(node)];
    }

    int n_;
    TContrasts& out_;
    const AddProc& report_;
};
} // namespace

TContrasts::TContrasts(int n, int nHTUs)
    : StemLengths(size_t(n + nHTUs) + 1, 0.0), ParentIndex(size_t(n + nHTUs) + 1, 0),
      ChildRank(size_t(n + nHTUs) + 1, 0), AtHTU(size_t(nHTUs) + 1), n_(n), nHTUs_(nHTUs),
      work_(size_t(std::max(nHTUs, 0))) {}

void TContrasts::row(int i, int count, double* values) const {
    if (i < 1 || i > n_ || count < 0 || count > nHTUs_) ThrowSubscript("ContrastCoeffs", i, count);
    std::fill(work_.begin(), work_.end(), 0.0);
    // The operations of the contrast on OTU i's unit vector, with the zeros it meets there.
    double x = 1;
    for (int node = i; const int parent = ParentIndex[size_t(node)]; node = parent) {
        const int h = parent - n_;
        const TNodeContrast& c = AtHTU[size_t(h)];
        const int rank = ChildRank[size_t(node)];
        if (c.single) continue;         // the weight of OTU i passes through unchanged
        if (!c.made || rank > 2) break; // the weight of OTU i stops here, and so do its contrasts
        if (rank == 1) {
            work_[size_t(h - 1)] = (x - 0.0) * c.f;
            x = (c.v2 * x + c.v1 * 0.0) / c.s;
        } else {
            work_[size_t(h - 1)] = (0.0 - x) * c.f;
            x = (c.v2 * 0.0 + c.v1 * x) / c.s;
        }
    }
    std::copy_n(work_.begin(), count, values);
}

void ComputeContrasts(const Tnode* node, int n, int nHTUs, const TEdgeList& edges,
                      TContrasts& contrasts, const AddProc& report) {
    if (contrasts.nRows() != n || contrasts.nCols() != nHTUs)
        throw ElmkException("Contrasts of a tree of another size");
    TContrastWork work(n, contrasts, report);
    for (int e = 0; e < edges.EdgeCount; ++e)
        work.setStem(edges.ConnectionGraph[size_t(e)].second, edges.EdgeLengths[size_t(e)]);
    for (const Tnode* x : PreorderFrom(node))
        work.link(*x);
    for (const Tnode* x : PostorderFrom(node)) {
        const Tnode* a = x->descend.get();
        if (!a) continue;
        if (!a->sib) {
            if (x->parent) work.SingleChild(*a, *x); // the top node is no HTU
            continue;
        }
        work.ContrastAtNode(*a, *a->sib, *x);
        if (int branches = ChildCount(*x); branches > 2) {
            std::string warning =
                Format("HTU %d has %d branches below it; its contrast compares the first two only",
                       1 - x->ID, branches);
            if (report) report(warning);
            ErrorBox(warning);
        }
    }
}
