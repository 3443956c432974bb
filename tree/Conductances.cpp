#include "core/ElmkException.h"
#include "tree/AdditiveFit.h"

void AddEdge(TEdgeList& edges, int upper, int lower, double length) {
    edges.ConnectionGraph.emplace_back(upper, lower);
    edges.EdgeLengths.push_back(length);
    ++edges.EdgeCount;
}

TConductances::TConductances(int n) : Fn(n), Frows(size_t(std::max(n - 2, 0)) + 1) {}

void TConductances::Put(int k, int column, double value) {
    if (k < 1 || k > nRows() || column < 1 || column > 2 * Fn - 2)
        ThrowSubscript("Conductances", k, column);
    Frows[size_t(k)].emplace_back(column, value);
}

double TConductances::RowSum(int k) const {
    double s = 0;
    for (auto& [column, value] : Frows[size_t(k)])
        s += value;
    return s;
}

namespace {
double Conductance(double length) {
    return length == 0 ? 999 : 1 / length;
}

int NodeIndex(const Tnode& node, int n) {
    return node.ID > 0 ? node.ID : n + 1 - node.ID;
}

// The root is removed from the graph: its first child is joined to every further child by a
// branch as long as the path through the root.
struct RootJoin {
    int m = 0;
    double t = 0;

    void add(const Tnode& node, TConductances& B, TEdgeList& edges) {
        int n = B.n();
        double l = node.BLength;
        AddEdge(edges, n + 1, NodeIndex(node, n), l);
        if (node.parent->descend.get() == &node) {
            m = node.ID;
            t = l;
            return;
        }
        t += l;
        double w = Conductance(t);
        int g = node.ID;
        if (m < 0 && g < 0) {
            B.Put(-m, n - g, w);
            B.Put(-g, n - m, w);
        } else if (m < 0) {
            B.Put(-m, g, w);
        } else if (g < 0) {
            B.Put(-g, m, w);
        }
    }
};
} // namespace

void BuildConductances(const Tnode* node, TConductances& B, TEdgeList& edges) {
    int n = B.n();
    RootJoin root;
    for (const Tnode* x : PreorderFrom(node)) {
        const Tnode* parent = x->parent;
        if (!parent) continue;
        if (x->ID > n) ThrowSubscript("Conductances", -parent->ID, x->ID);
        double l = x->BLength;
        if (parent->ID < 0) {
            int p = -parent->ID;
            double v = Conductance(l);
            if (x->ID > 0) {
                B.Put(p, x->ID, v);
                AddEdge(edges, n + p + 1, x->ID, l);
            } else {
                int k = -x->ID;
                B.Put(p, n + k, v);
                B.Put(k, n + p, v);
                AddEdge(edges, n + p + 1, n + k + 1, l);
            }
        } else if (parent->ID == 0 && parent->parent) {
            root.add(*x, B, edges);
        }
    }
}
