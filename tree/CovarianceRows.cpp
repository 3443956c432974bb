#include "tree/CovarianceRows.h"

#include "core/ElmkException.h"

#include <algorithm>

TCovarianceRows::TCovarianceRows(const TAdditiveTree& tree, TCovariance which)
    : tree_(tree), which_(which), n_(tree.nTreeOTUs) {
    if (!tree.hasCovariances()) throw ElmkException("No tree descriptors for the covariances");
    CheckDescriptors(tree.TipOrder, tree.JoinHTUs);
    positionOf_.assign(size_t(n_) + 1, 0);
    for (int p = 1; p <= n_; ++p)
        positionOf_[size_t(tree.TipOrder[size_t(p - 1)])] = p;
    firstJunctionOf_.assign(size_t(n_), 0);
    lastJunctionOf_.assign(size_t(n_), 0);
    for (int i = 1; i <= n_ - 1; ++i) {
        const auto h = size_t(-tree.JoinHTUs[size_t(i - 1)]);
        if (!firstJunctionOf_[h]) firstJunctionOf_[h] = i;
        lastJunctionOf_[h] = i;
    }
    work_.assign(size_t(n_) + 1, 0.0);
}

std::string TCovarianceRows::comment() const {
    switch (which_) {
    case TCovariance::OTU:
        return "Phylogenetic OTU cov. matrix";
    case TCovariance::HTUxOTU:
        return "Phylogenetic HTUxOTU cov. matrix";
    default:
        return "Phylogenetic HTUxHTU cov. matrix";
    }
}

Tkind TCovarianceRows::kind() const {
    return which_ == TCovariance::HTUxOTU ? Tkind::Rectangular : Tkind::HalfsSymmetric;
}

int TCovarianceRows::nRows() const {
    return which_ == TCovariance::OTU ? n_ : std::max(n_ - 1, 0);
}

int TCovarianceRows::nCols() const {
    return which_ == TCovariance::HTUxHTU ? std::max(n_ - 1, 0) : n_;
}

void TCovarianceRows::row(int i, int count, double* values) const {
    if (i < 1 || i > nRows() || count < 0 || count > nCols())
        ThrowSubscript("TCovarianceRows.row", i, count);
    switch (which_) {
    case TCovariance::OTU:
        otuRow(i, count, values);
        break;
    case TCovariance::HTUxOTU:
        htuByOtuRow(i, count, values);
        break;
    case TCovariance::HTUxHTU:
        htuByHtuRow(i, count, values);
        break;
    }
}

// The common-ancestor levels of one tip with every tip position, by running minima outwards
// from it; the tip's own depth on the diagonal.
void TCovarianceRows::otuRow(int otu, int count, double* values) const {
    const double* L = tree_.JoinLevels.data(); // L[k-1] is junction k
    double* byPosition = work_.data();
    const int p = positionOf_[size_t(otu)];
    double m = 0;
    for (int q = p - 1; q >= 1; --q) {
        m = (q == p - 1) ? L[q - 1] : std::min(m, L[q - 1]);
        byPosition[q] = m;
    }
    for (int q = p + 1; q <= n_; ++q) {
        m = (q == p + 1) ? L[p - 1] : std::min(m, L[q - 2]);
        byPosition[q] = m;
    }
    byPosition[p] = tree_.TipDepths[size_t(p - 1)];
    for (int b = 1; b <= count; ++b)
        values[b - 1] = byPosition[positionOf_[size_t(b)]];
}

// The node of junction i against tip k: the minimum over junctions k .. i or i .. k-1. A node
// with several junctions gives the same values through each; the last one stands for it.
void TCovarianceRows::htuByOtuRow(int htu, int count, double* values) const {
    const double* L = tree_.JoinLevels.data();
    const int* tips = tree_.TipOrder.data();
    double* byOtu = work_.data(); // byOtu[j - 1] for OTU j
    std::fill(byOtu, byOtu + n_, 0.0);
    if (const int i = lastJunctionOf_[size_t(htu)]) {
        double m = L[i - 1];
        for (int k = i; k >= 1; --k) {
            m = std::min(m, L[k - 1]);
            byOtu[tips[k - 1] - 1] = m;
        }
        m = L[i - 1];
        for (int k = i + 1; k <= n_; ++k) {
            m = std::min(m, L[k - 2]);
            byOtu[tips[k - 1] - 1] = m;
        }
    }
    std::copy_n(byOtu, count, values);
}

// Two nodes: the minimum over the junctions from the first junction of one to the first
// junction of the other. Nodes without a junction have covariance 0 with every node.
void TCovarianceRows::htuByHtuRow(int htu, int count, double* values) const {
    const double* L = tree_.JoinLevels.data();
    std::fill(values, values + count, 0.0);
    const int i = firstJunctionOf_[size_t(htu)];
    if (!i) return;
    double* byJunction = work_.data();
    double m = L[i - 1];
    for (int j = i; j >= 1; --j)
        byJunction[j] = m = std::min(m, L[j - 1]);
    m = L[i - 1];
    for (int j = i; j <= n_ - 1; ++j)
        byJunction[j] = m = std::min(m, L[j - 1]);
    for (int g = 1; g <= count; ++g)
        if (const int k = firstJunctionOf_[size_t(g)]) values[g - 1] = byJunction[k];
}
