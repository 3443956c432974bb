#include "comparative/PhyloTree.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/TreeDescriptors.h"

#include <algorithm>
#include <cmath>

namespace {

void CheckParents(const PhyloTree& t) {
    const int nNodes = t.nNodes();
    if (t.nTips < 1 || nNodes <= t.nTips || t.length.size() != t.parent.size())
        throw ElmkException("A tree for the comparative statistics needs tips and HTUs");
    for (int u = 0; u < nNodes; ++u) {
        const int p = t.parent[std::size_t(u)];
        if (p < -1 || p >= nNodes || p == u || (p >= 0 && p < t.nTips))
            throw ElmkException(Format("Node %d has no valid parent", u + 1));
        const double len = t.length[std::size_t(u)];
        if (p >= 0 && !(len >= 0 && std::isfinite(len)))
            throw ElmkException(Format("The branch above node %d has a negative length", u + 1));
    }
}

void LinkChildren(PhyloTree& t) {
    const int nNodes = t.nNodes();
    t.childStart.assign(std::size_t(nNodes) + 1, 0);
    for (int u = 0; u < nNodes; ++u) {
        const int p = t.parent[std::size_t(u)];
        if (p >= 0)
            ++t.childStart[std::size_t(p) + 1];
        else if (t.root >= 0)
            throw ElmkException("A tree has one root");
        else
            t.root = u;
    }
    if (t.root < 0) throw ElmkException("A tree has one root");
    for (int u = 0; u < nNodes; ++u)
        t.childStart[std::size_t(u) + 1] += t.childStart[std::size_t(u)];
    t.children.assign(std::size_t(nNodes - 1), 0);
    std::vector<int> next(t.childStart.begin(), t.childStart.end() - 1);
    for (int u = 0; u < nNodes; ++u)
        if (const int p = t.parent[std::size_t(u)]; p >= 0) t.children[std::size_t(next[p]++)] = u;
    t.length[std::size_t(t.root)] = 0;
}

// Breadth first from the root, then reversed: every internal node after its descendants. A node
// that the walk never reaches lies on a cycle.
void OrderUpward(PhyloTree& t) {
    std::vector<int> order{t.root};
    order.reserve(std::size_t(t.nNodes()));
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int c : t.childrenOf(order[i]))
            order.push_back(c);
    if (static_cast<int>(order.size()) != t.nNodes())
        throw ElmkException("The nodes of a tree do not all descend from its root");
    t.upward.clear();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!t.isTip(*it)) {
            if (t.childrenOf(*it).empty())
                throw ElmkException(Format("HTU %d has no branch below it", t.htuNumber(*it)));
            t.upward.push_back(*it);
        }
}

} // namespace

PhyloTree MakePhyloTree(int nTips, std::vector<int> parent, std::vector<double> length) {
    PhyloTree t;
    t.nTips = nTips;
    t.parent = std::move(parent);
    t.length = std::move(length);
    CheckParents(t);
    LinkChildren(t);
    for (int u = 0; u < t.nTips; ++u)
        if (!t.childrenOf(u).empty()) throw ElmkException(Format("Tip %d has children", u + 1));
    OrderUpward(t);
    return t;
}

PhyloTree PhyloTreeOf(const TAdditiveTree& tree) {
    const Tnode* root = tree.Root();
    if (!root) throw ElmkException("No additive tree");
    const int n = tree.nTreeOTUs;
    auto nodeOf = [n](const Tnode& node) { return node.descend ? n - node.ID : node.ID - 1; };
    if (root->sib) throw ElmkException("The additive tree has more than one root");
    const std::vector<const Tnode*> nodes = PreorderFrom(root);
    std::vector<int> parent(nodes.size(), -2);
    std::vector<double> length(nodes.size(), 0.0);
    for (const Tnode* x : nodes) {
        const int u = nodeOf(*x);
        if (u < 0 || u >= static_cast<int>(nodes.size()) || parent[std::size_t(u)] != -2)
            throw ElmkException("The nodes of the tree are not numbered 1 .. n and HTU 1 .. m");
        parent[std::size_t(u)] = x == root ? -1 : nodeOf(*x->parent);
        length[std::size_t(u)] = x == root ? 0.0 : x->BLength;
    }
    return MakePhyloTree(n, std::move(parent), std::move(length));
}
