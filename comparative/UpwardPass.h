#pragma once
#include "comparative/PhyloTree.h"
#include "comparative/PruningPlan.h"

#include <vector>

// The pass up the tree for nVars variables at once: the estimate at every internal node and the
// standardized differences between each node's estimate and its children's,
// d_c = (x_c - x_u) sqrt(precision_c). Their squares summed over the tree are Xc' C^-1 Xc (its
// trace, or the whole matrix): the within-node sums of squares of the pruning algorithm, which
// for a node with two children is its squared standardized contrast. O(n nVars) per pass.
class UpwardPass {
public:
    UpwardPass(const PhyloTree& tree, const PruningPlan& plan, int nVars);

    // X: one row of nVars values per data row; tip i takes row rowOf[i] (row i when rowOf is
    // null). Returns tr(Xc' C^-1 Xc); rootEstimate() is then the GLS mean.
    double traceOfCrossProducts(const double* X, const int* rowOf = nullptr);
    // The same pass adding every d_c d_c' to `cross` (nVars x nVars, row-major).
    void addCrossProducts(const double* X, const int* rowOf, std::vector<double>& cross);

    const double* rootEstimate() const { return value(tree_.root); }
    // The estimate of internal node u from the tips of its subtree (after a pass).
    const double* subtreeEstimate(int u) const { return value(u); }

private:
    template <class PerChild> void run(const double* X, const int* rowOf, PerChild&& perChild);
    const double* value(int u) const {
        return tree_.isTip(u) ? tips_ + std::size_t(rowOf_ ? rowOf_[u] : u) * nVars_
                              : nodes_.data() + std::size_t(u - tree_.nTips) * nVars_;
    }

    const PhyloTree& tree_;
    const PruningPlan& plan_;
    int nVars_;
    std::vector<double> nodes_; // estimates of the internal nodes
    std::vector<double> diff_;
    const double* tips_ = nullptr;
    const int* rowOf_ = nullptr;
};
