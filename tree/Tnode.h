#pragma once
#include <memory>
#include <string>
#include <vector>

// One node of an additive tree. The children of a node are its descend followed by the sib
// chain, left to right. A node owns its first child and its next sibling; destroying a node
// takes its whole subtree and right siblings with it, without recursion, so deep trees are safe.
struct Tnode {
    Tnode() { ++liveCount_; }
    ~Tnode();
    Tnode(const Tnode&) = delete;
    Tnode& operator=(const Tnode&) = delete;

    std::unique_ptr<Tnode> descend; // first child; null for a tip
    std::unique_ptr<Tnode> sib;     // next sibling to the right
    Tnode* parent = nullptr;        // null for the top node

    std::string branchLength = "?"; // as read; "?" until one is read
    double BLength = 0;             // length of the branch from the parent down to this node
    double NodeHeight = 0;          // distance from the root to the upper end of the branch
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, ybar = 0;
    int level = 0;
    int nTipsAbove = 0;
    std::string name;
    int ID = 0; // OTU number; -k for the k-th unlabelled node; 0 for the root and the top node
    int first = 0;
    bool tip = false;

    bool hasChildren() const { return descend != nullptr; }
    // Nodes alive in the program; lets tests check that trees are freed exactly once.
    static long long LiveCount() { return liveCount_; }

private:
    static long long liveCount_;
};

using TpNode = Tnode*;

// Frees the node, its subtree and its right siblings; a null node is ignored.
void DisposeTree(std::unique_ptr<Tnode>& node);

// A new top node "PointerToActualRoot" (ID 0, branch length "0") with the root "root" (ID 0,
// level 0, branch length "0") as its only child.
std::unique_ptr<Tnode> NewTreeTop();

// Adds a first child to node (which must have none) and returns it.
Tnode* AddFirstChild(Tnode& node);
// Adds a next sibling to node (which must have none) and returns it.
Tnode* AddNextSibling(Tnode& node);

// The node, its subtree and the subtrees of its right siblings in preorder (a node, then the
// subtree of its first child, then the subtree of its next sibling).
std::vector<Tnode*> PreorderFrom(Tnode* node);
std::vector<const Tnode*> PreorderFrom(const Tnode* node);
// The same nodes in postorder over the same links (first child's subtree, next sibling's
// subtree, then the node).
std::vector<Tnode*> PostorderFrom(Tnode* node);
std::vector<const Tnode*> PostorderFrom(const Tnode* node);
// The number of children of a node.
int ChildCount(const Tnode& node);
