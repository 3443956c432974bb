#include "tree/TreePrune.h"

#include "tree/TreeNumbers.h"

#include <charconv>
#include <unordered_set>
#include <vector>

namespace {
// Detaches the children of a node, in order.
std::vector<std::unique_ptr<Tnode>> TakeChildren(Tnode& node) {
    std::vector<std::unique_ptr<Tnode>> children;
    std::unique_ptr<Tnode> next = std::move(node.descend);
    while (next) {
        std::unique_ptr<Tnode> rest = std::move(next->sib);
        children.push_back(std::move(next));
        next = std::move(rest);
    }
    return children;
}

void SetChildren(Tnode& node, std::vector<std::unique_ptr<Tnode>> children) {
    std::unique_ptr<Tnode> chain;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->parent = &node;
        (*it)->sib = std::move(chain);
        chain = std::move(*it);
    }
    node.descend = std::move(chain);
}

// What the pruning has done so far: the nodes that lost children and those that lost all.
struct PruneState {
    const std::function<bool(const Tnode&)>& drop;
    std::unordered_set<const Tnode*> shrunk, emptied;
    int dropped = 0;
};

// The children of a node with its dropped tips and emptied nodes gone, and each child that the
// pruning left with one child replaced by that child.
std::vector<std::unique_ptr<Tnode>> KeptChildren(Tnode& node, PruneState& state) {
    std::vector<std::unique_ptr<Tnode>> kept;
    std::vector<std::unique_ptr<Tnode>> children = TakeChildren(node);
    const size_t before = children.size();
    for (std::unique_ptr<Tnode>& child : children) {
        if (state.emptied.count(child.get())) continue;
        if (!child->descend && state.drop(*child)) {
            ++state.dropped;
            continue;
        }
        if (child->descend && !child->descend->sib && state.shrunk.count(child.get())) {
            std::unique_ptr<Tnode> only = std::move(child->descend);
            only->branchLength = AddBranchLengths(child->branchLength, only->branchLength);
            kept.push_back(std::move(only));
            continue;
        }
        kept.push_back(std::move(child));
    }
    if (kept.size() < before) state.shrunk.insert(&node);
    if (kept.empty()) state.emptied.insert(&node);
    return kept;
}

void SetLevels(Tnode& root) {
    for (Tnode* n : PreorderFrom(root.descend.get()))
        n->level = n->parent->level + 1;
}
} // namespace

std::string AddBranchLengths(const std::string& a, const std::string& b) {
    if (a == "?" || b == "?") return "?";
    double sum = TreeStrToFloat(a) + TreeStrToFloat(b);
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, sum);
    return std::string(text, end);
}

int PruneTips(Tnode& top, const std::function<bool(const Tnode&)>& drop) {
    Tnode* root = top.descend.get();
    if (!root) return 0;
    PruneState state{drop, {}, {}, 0};
    // Children before their parents, so that each node sees its children already pruned.
    for (Tnode* n : PostorderFrom(root->descend.get()))
        if (n->descend) SetChildren(*n, KeptChildren(*n, state));
    std::vector<std::unique_ptr<Tnode>> kept = KeptChildren(*root, state);
    if (kept.size() == 1 && kept.front()->descend && state.shrunk.count(root)) {
        std::unique_ptr<Tnode> only = std::move(kept.front());
        kept = TakeChildren(*only);
    }
    SetChildren(*root, std::move(kept));
    SetLevels(*root);
    return state.dropped;
}

void NumberInnerNodes(Tnode& top) {
    top.ID = 0;
    Tnode* root = top.descend.get();
    if (!root) return;
    root->ID = 0;
    int k = 0;
    for (Tnode* n : PreorderFrom(root->descend.get()))
        if (n->descend) n->ID = -++k;
}
