// Standardized contrasts. X(j, node) is the weight of OTU j in the ancestral estimate at a node;
// only the OTUs below the node can have a weight there, and they are consecutive in tree order,
// so each node's column is kept over its own tips only and dropped once its parent has used it.
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "tree/AdditiveFit.h"

#include <cmath>
#include <unordered_map>

namespace {
struct TipRange {
    int first = 0; // 0-based tip position
    int count = 0;
};

class TContrastWork {
public:
    TContrastWork(const Tnode* top, int n, int nHTUs, TContrasts& out, const AddProc& report)
        : n_(n), out_(out), report_(report) {
        out.ContrastCoeffs =
            std::make_unique<Tmatrix>("Contrast coefficients", Tkind::Rectangular, n, nHTUs);
        out.StemLengths.assign(size_t(n + nHTUs) + 1, 0.0);
        findTips(top);
    }

    void setStem(int node, double length) { stem(node) = length; }

    // The contrast between the first two children a and b of node c.
    void ContrastAtNode(const Tnode& a, const Tnode& b, const Tnode& c) {
        int ia = index(a), ib = index(b), ic = index(c);
        int h = ic - n_;
        if (h < 1 || h > out_.ContrastCoeffs->nCols()) ThrowSubscript("ContrastCoeffs", 1, h);
        double v1 = stem(ia), v2 = stem(ib), s = v1 + v2;
        if (!(s > 0)) {
            if (report_)
                report_(Format("%5d %5d %5d - %5d %5d %5d - %10.5f %10.5f", 0, h - 1, ic - 1, ia,
                               ib, ic, v1, v2));
            return;
        }
        double f = 1 / std::sqrt(s);
        TipRange rc = ranges_.at(&c);
        std::vector<double> column(size_t(rc.count), 0.0);
        Tmatrix& K = *out_.ContrastCoeffs;
        for (const Tnode* child : {&a, &b}) {
            TipRange r = ranges_.at(child);
            for (int p = r.first; p < r.first + r.count; ++p) {
                double xa = value(a, p), xb = value(b, p);
                K.at(otuAt_[size_t(p)], h) = (xa - xb) * f;
                column[size_t(p - rc.first)] = (v2 * xa + v1 * xb) / s;
            }
        }
        stem(ic) += v1 * v2 / s;
        for (const Tnode* child = c.descend.get(); child; child = child->sib.get())
            columns_.erase(child);
        columns_[&c] = std::move(column);
    }

private:
    int index(const Tnode& node) const { return node.ID > 0 ? node.ID : n_ + 1 - node.ID; }

    double& stem(int node) {
        if (node < 1 || node >= static_cast<int>(out_.StemLengths.size()))
            ThrowSubscript("StemLengths", node);
        return out_.StemLengths[size_t(node)];
    }

    // X(OTU at tip position p, node).
    double value(const Tnode& node, int p) const {
        if (!node.descend) return ranges_.at(&node).first == p ? 1.0 : 0.0;
        auto it = columns_.find(&node);
        if (it == columns_.end()) return 0.0;
        int offset = p - ranges_.at(&node).first;
        return offset >= 0 && offset < static_cast<int>(it->second.size())
                   ? it->second[size_t(offset)]
                   : 0.0;
    }

    void findTips(const Tnode* top) {
        std::vector<const Tnode*> order = PreorderFrom(top);
        int tips = 0;
        for (const Tnode* x : order) {
            if (x->descend) continue;
            if (x->ID < 1 || x->ID > n_) ThrowSubscript("ContrastCoeffs", x->ID, 1);
            ranges_[x] = {tips++, 1};
            otuAt_.push_back(x->ID);
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const Tnode* x = *it;
            if (!x->descend) continue;
            TipRange r{ranges_.at(x->descend.get()).first, 0};
            for (const Tnode* c = x->descend.get(); c; c = c->sib.get())
                r.count += ranges_.at(c).count;
            ranges_[x] = r;
        }
    }

    int n_;
    TContrasts& out_;
    const AddProc& report_;
    std::unordered_map<const Tnode*, TipRange> ranges_;
    std::vector<int> otuAt_; // OTU number at tip position p
    std::unordered_map<const Tnode*, std::vector<double>> columns_;
};
} // namespace

void ComputeContrasts(const Tnode* node, int n, int nHTUs, const TEdgeList& edges,
                      TContrasts& contrasts, const AddProc& report) {
    TContrastWork work(node, n, nHTUs, contrasts, report);
    for (int e = 0; e < edges.EdgeCount; ++e)
        work.setStem(edges.ConnectionGraph[size_t(e)].second, edges.EdgeLengths[size_t(e)]);
    for (const Tnode* x : PostorderFrom(node)) {
        const Tnode* a = x->descend.get();
        if (!a || !a->sib) continue;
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
