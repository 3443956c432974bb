/*
 * Produces any row of three covariance matrices from the tree's descriptors without storing a
 * matrix. The constructor checks the descriptors and inverts the tip order; row checks its
 * subscripts and hands over to the method for the chosen matrix. That method works out values by
 * tip position in the shared buffer work_, then picks from it by OTU or HTU, so calls on one
 * object must not overlap.
 */
#include "tree/CovarianceRows.h"

#include "core/ElmkException.h"

#include <algorithm>

TCovarianceRows::TCovarianceRows(const TAdditiveTree& tree, TCovariance which)
    : tree_(tree), which_(which), n_(tree.nTreeOTUs),
      nHTUs_(static_cast<int>(tree.HTUDepths.size())) {
    if (!tree.hasCovariances()) throw ElmkException("No tree descriptors for the covariances");
    // Must run before the loop below, which uses the entries of TipOrder as indexes: it rejects
    // numbers out of range and repeats.
    CheckDescriptors(tree);
    positionOf_.assign(size_t(n_) + 1, 0);
    for (int p = 1; p <= n_; ++p)
        positionOf_[size_t(tree.TipOrder[size_t(p - 1)])] = p;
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
    return which_ == TCovariance::OTU ? n_ : tree_.nHTURows();
}

int TCovarianceRows::nCols() const {
    return which_ == TCovariance::HTUxHTU ? tree_.nHTURows() : n_;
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
    // For p = 3 of four tips and levels 2, 1, 3, this sweep gives position 2 the level 1 and
    // position 1 min(1, 2) = 1; the next sweep gives position 4 the level 3.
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

// HTU h against every tip, in OTU order.
void TCovarianceRows::htuByOtuRow(int htu, int count, double* values) const {
    std::fill(values, values + count, 0.0);
    // The descriptors end at nHTUs_, so a higher row keeps its zeros and must return before they
    // are indexed.
    if (htu > nHTUs_) return;
    double* byPosition = work_.data();
    HTUCovariancesByPosition(tree_, htu, byPosition);
    for (int j = 1; j <= count; ++j)
        values[j - 1] = byPosition[positionOf_[size_t(j)]];
}

// Two HTUs: the shallower of the second one's depth and the first one's covariance with the
// second one's first tip.
void TCovarianceRows::htuByHtuRow(int htu, int count, double* values) const {
    std::fill(values, values + count, 0.0);
    if (htu > nHTUs_) return;
    double* byPosition = work_.data();
    HTUCovariancesByPosition(tree_, htu, byPosition);
    // The minimum matters when g is an ancestor of htu and both start at the same tip: with depths
    // 1 and 3, the buffer holds 3 there and the result is 1. Columns beyond nHTUs_ keep their
    // zeros.
    for (int g = 1; g <= std::min(count, nHTUs_); ++g)
        values[g - 1] =
            std::min(tree_.HTUDepths[size_t(g - 1)], byPosition[tree_.HTUFirstTips[size_t(g - 1)]]);
}
