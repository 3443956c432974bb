/*
 * Factors a symmetric, tree-shaped matrix by eliminating children into their parents, then solves
 * with two sweeps over the same node order. The constructor walks each component breadth first, so
 * order_ lists parents before children and, read backwards, children before parents. The pivots
 * left by that backward pass serve every later solve, which changes only its argument.
 */
#include "tree/ConductanceSolver.h"

#include "core/ElmkException.h"

TConductanceSolver::TConductanceSolver(
    const std::vector<double>& diagonal,
    const std::vector<std::vector<std::pair<int, double>>>& neighbours)
    : parent_(diagonal.size(), 0), weight_(diagonal.size(), 0.0), pivot_(diagonal) {
    int H = size();
    std::vector<bool> seen(size_t(H) + 1, false);
    size_t edges = 0;
    for (int k = 1; k <= H; ++k)
        edges += neighbours[size_t(k)].size();
    for (int start = 1; start <= H; ++start) {
        if (seen[size_t(start)]) continue;
        seen[size_t(start)] = true;
        size_t head = order_.size();
        order_.push_back(start);
        while (head < order_.size()) {
            int u = order_[head++];
            for (auto [v, w] : neighbours[size_t(u)]) {
                // The edge back to the parent is listed at this end too and is no cycle; any other
                // seen neighbour is.
                if (v == parent_[size_t(u)]) continue;
                if (seen[size_t(v)])
                    throw ElmkException("Conductances between internal nodes form a cycle");
                seen[size_t(v)] = true;
                parent_[size_t(v)] = u;
                weight_[size_t(v)] = w;
                order_.push_back(v);
            }
        }
    }
    if (edges % 2 != 0)
        throw ElmkException("Conductances between internal nodes are not symmetric");
    // With a child's diagonal 3, its parent's 2 and conductance 1 between them, the parent's pivot
    // becomes 2 - 1/3 = 5/3.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        int u = *it;
        if (!(pivot_[size_t(u)] > 0))
            throw ElmkException("LUDCMP: Problem in calculation - matrix is singular");
        int p = parent_[size_t(u)];
        if (p) pivot_[size_t(p)] -= weight_[size_t(u)] * weight_[size_t(u)] / pivot_[size_t(u)];
    }
}

void TConductanceSolver::solve(std::vector<double>& r) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        int u = *it;
        int p = parent_[size_t(u)];
        if (p) r[size_t(p)] += weight_[size_t(u)] * r[size_t(u)] / pivot_[size_t(u)];
    }
    // Parents come first here, so r[p] already holds the parent's final solution.
    for (int u : order_) {
        int p = parent_[size_t(u)];
        r[size_t(u)] =
            (r[size_t(u)] + (p ? weight_[size_t(u)] * r[size_t(p)] : 0.0)) / pivot_[size_t(u)];
    }
}
