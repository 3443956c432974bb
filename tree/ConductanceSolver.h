#pragma once
#include <utility>
#include <vector>

// Solves C x = r for C = D - A, where A holds the conductances between the internal nodes of a
// tree (the root among them; a forest is taken too) and D their row sums. Elimination from the
// leaves inwards factors C in O(H) and solves each right-hand side in O(H), where a dense LU
// would take O(H³).
class TConductanceSolver {
public:
    // diagonal[k], k = 1 .. H; neighbours[k]: (k', conductance) for each joined internal node.
    TConductanceSolver(const std::vector<double>& diagonal,
                       const std::vector<std::vector<std::pair<int, double>>>& neighbours);
    int size() const { return static_cast<int>(pivot_.size()) - 1; }
    // r (1-based, H + 1 entries) is replaced by the solution.
    void solve(std::vector<double>& r) const;

private:
    std::vector<int> order_;     // every component's nodes, each after its parent
    std::vector<int> parent_;    // 0 for a component's first node
    std::vector<double> weight_; // conductance to the parent
    std::vector<double> pivot_;  // diagonal after the elimination of the subtrees below
};
