#include "tree/Tnode.h"

#include "core/ElmkException.h"

long long Tnode::liveCount_ = 0;

Tnode::~Tnode() {
    // Unlink the descendants into a work list so that each is destroyed with no links left.
    std::vector<std::unique_ptr<Tnode>> pending;
    if (descend) pending.push_back(std::move(descend));
    if (sib) pending.push_back(std::move(sib));
    while (!pending.empty()) {
        std::unique_ptr<Tnode> n = std::move(pending.back());
        pending.pop_back();
        if (n->descend) pending.push_back(std::move(n->descend));
        if (n->sib) pending.push_back(std::move(n->sib));
    }
    --liveCount_;
}

void DisposeTree(std::unique_ptr<Tnode>& node) {
    node.reset();
}

namespace {
std::unique_ptr<Tnode> NewNode(Tnode* parent, int level) {
    auto n = std::make_unique<Tnode>();
    n->parent = parent;
    n->level = level;
    return n;
}
} // namespace

std::unique_ptr<Tnode> NewTreeTop() {
    auto top = std::make_unique<Tnode>();
    top->name = "PointerToActualRoot";
    top->branchLength = "0";
    Tnode* root = AddFirstChild(*top);
    root->name = "root";
    root->level = 0;
    root->branchLength = "0";
    return top;
}

Tnode* AddFirstChild(Tnode& node) {
    if (node.descend) throw ElmkException("Error in structure of NEXUS format tree");
    node.descend = NewNode(&node, node.level + 1);
    return node.descend.get();
}

Tnode* AddNextSibling(Tnode& node) {
    if (node.sib || !node.parent) throw ElmkException("Error in structure of NEXUS format tree");
    node.sib = NewNode(node.parent, node.level);
    return node.sib.get();
}

namespace {
// Visits the node, then the subtree of its first child and then that of its next sibling
// (childFirst), or the two the other way round.
template <class N> std::vector<N*> Walk(N* node, bool childFirst) {
    std::vector<N*> order;
    std::vector<N*> stack;
    if (node) stack.push_back(node);
    while (!stack.empty()) {
        N* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        N* a = n->descend.get();
        N* b = n->sib.get();
        if (!childFirst) std::swap(a, b);
        if (b) stack.push_back(b);
        if (a) stack.push_back(a);
    }
    return order;
}

// Postorder over (descend, sib) is the reverse of the walk that visits the node, then the next
// sibling's subtree, then the first child's subtree.
template <class N> std::vector<N*> Postorder(N* node) {
    std::vector<N*> order = Walk(node, false);
    return {order.rbegin(), order.rend()};
}
} // namespace

std::vector<Tnode*> PreorderFrom(Tnode* node) {
    return Walk(node, true);
}
std::vector<const Tnode*> PreorderFrom(const Tnode* node) {
    return Walk(node, true);
}
std::vector<Tnode*> PostorderFrom(Tnode* node) {
    return Postorder(node);
}
std::vector<const Tnode*> PostorderFrom(const Tnode* node) {
    return Postorder(node);
}

int ChildCount(const Tnode& node) {
    int k = 0;
    for (const Tnode* c = node.descend.get(); c; c = c->sib.get())
        ++k;
    return k;
}
