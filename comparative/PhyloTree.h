#pragma once
#include <span>
#include <vector>

struct TAdditiveTree;

// A rooted tree with branch lengths as flat arrays, for the recursions of the comparative
// statistics. Nodes are 0-based: tip (OTU) j is node j - 1, HTU h is node nTips + h - 1 (HTU 1
// is the root). A node may have any number of children, one included.
struct PhyloTree {
    int nTips = 0;
    int root = -1;
    std::vector<int> parent;     // by node; -1 at the root
    std::vector<double> length;  // the branch above each node; 0 at the root
    std::vector<int> upward;     // the internal nodes, each after all its internal descendants
    std::vector<int> childStart; // children of u: children[childStart[u] .. childStart[u + 1])
    std::vector<int> children;

    int nNodes() const { return static_cast<int>(parent.size()); }
    int nHTUs() const { return nNodes() - nTips; }
    bool isTip(int u) const { return u < nTips; }
    int htuNumber(int u) const { return u - nTips + 1; }
    int htuNode(int h) const { return nTips + h - 1; }
    std::span<const int> childrenOf(int u) const {
        return {children.data() + childStart[std::size_t(u)],
                children.data() + childStart[std::size_t(u) + 1]};
    }
};

// From the parent of every node (-1 for the one root) and the length of the branch above it.
// Nodes 0 .. nTips - 1 are the tips and have no children; every other node has at least one.
// Raises ElmkException for a malformed tree or a negative branch length.
PhyloTree MakePhyloTree(int nTips, std::vector<int> parent, std::vector<double> length);

// The additive tree as read (its top node left out), numbered as above.
PhyloTree PhyloTreeOf(const TAdditiveTree& tree);
