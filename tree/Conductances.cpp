/*
 * Turns the branches of a tree into conductances and lists the same branches as edges with their
 * lengths. Each HTU has a row in which columns 1 .. n are OTUs and later columns are HTUs. A
 * branch to an OTU is put once, a branch between HTUs in both rows, which keeps that part
 * symmetric.
 */
#include "core/ElmkException.h"
#include "tree/AdditiveFit.h"

void AddEdge(TEdgeList& edges, int upper, int lower, double length) {
    edges.ConnectionGraph.emplace_back(upper, lower);
    edges.EdgeLengths.push_back(length);
    ++edges.EdgeCount;
}

TConductances::TConductances(int n, int nHTUs) : Fn(n), Frows(size_t(std::max(nHTUs, 0)) + 1) {}

void TConductances::Put(int h, int column, double value) {
    if (h < 1 || h > nRows() || column < 1 || column > Fn + nRows())
        ThrowSubscript("Conductances", h, column);
    Frows[size_t(h)].emplace_back(column, value);
}

double TConductances::RowSum(int h) const {
    double s = 0;
    for (auto& [column, value] : Frows[size_t(h)])
        s += value;
    return s;
}

namespace {
// Length 0.5 gives 2; length 0 has no finite inverse and gets 999.
double Conductance(double length) {
    return length == 0 ? 999 : 1 / length;
}
} // namespace

void BuildConductances(const Tnode* node, TConductances& B, TEdgeList& edges) {
    int n = B.n();
    for (const Tnode* x : PreorderFrom(node)) {
        const Tnode* parent = x->parent;
        // The top node and the root have no branch above them; a labelled node has no row.
        if (!parent || !parent->parent || parent->ID > 0) continue;
        // Internal IDs run downwards from 0: with n = 5, ID -2 is HTU 3 and column 8.
        int hp = 1 - parent->ID;
        if (x->ID > n || x->ID == 0) ThrowSubscript("Conductances", hp, x->ID);
        double l = x->BLength;
        double v = Conductance(l);
        if (x->ID > 0) {
            B.Put(hp, x->ID, v);
            AddEdge(edges, n + hp, x->ID, l);
        } else {
            int hx = 1 - x->ID;
            B.Put(hp, n + hx, v);
            B.Put(hx, n + hp, v);
            AddEdge(edges, n + hp, n + hx, l);
        }
    }
}
