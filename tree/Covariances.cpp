// Phylogenetic covariances under Brownian motion: the covariance of two nodes is the distance
// from the root of their most recent common ancestor, which for tips i < j is the shallowest of
// the junctions i .. j-1. Running minima give every matrix in O(n²).
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/TreeDescriptors.h"

#include <algorithm>

namespace {
const char* const kCovOTUTitle = "Phylogenetic OTU cov. matrix";
const char* const kCovHTUxOTUTitle = "Phylogenetic HTUxOTU cov. matrix";

[[noreturn]] void ThrowPutSubscript(int i, int j, const char* comment) {
    throw ElmkException("subscript out of bounds in\nTMatrix.Putij: " +
                        Format("%d %d. comment = %s", i, j, comment));
}

std::vector<int> PositionsOfOTUs(const std::vector<int>& TipOrder) {
    std::vector<int> positionOf(TipOrder.size() + 1);
    for (size_t p = 1; p <= TipOrder.size(); ++p)
        positionOf[size_t(TipOrder[p - 1])] = int(p);
    return positionOf;
}
} // namespace

void CheckDescriptors(const TAdditiveTree& tree) {
    const std::vector<int>& TipOrder = tree.TipOrder;
    const std::vector<int>& JoinHTUs = tree.JoinHTUs;
    int n = static_cast<int>(TipOrder.size());
    if (JoinHTUs.size() != TipOrder.size() || tree.HTUFirstTips.size() != tree.HTUDepths.size())
        throw ElmkException("Tree descriptors differ in length");
    std::vector<bool> seen(size_t(n) + 1, false);
    for (int t : TipOrder) {
        // The errors the covariance matrices would raise when written at these subscripts.
        if (t < 1 || t > n) ThrowPutSubscript(t, t, kCovOTUTitle);
        if (seen[size_t(t)])
            throw ElmkException(Format("OTU %d appears more than once in the tree", t));
        seen[size_t(t)] = true;
    }
    const int nHTUs = static_cast<int>(tree.HTUDepths.size());
    for (int i = 0; i + 1 < n; ++i) {
        int h = -JoinHTUs[size_t(i)];
        if (h < 1 || h > nHTUs) ThrowPutSubscript(h, 1, kCovHTUxOTUTitle);
    }
    for (int h = 1; h <= nHTUs; ++h) {
        int first = tree.HTUFirstTips[size_t(h - 1)];
        if (first < 1 || first > n) ThrowPutSubscript(h, first, kCovHTUxOTUTitle);
    }
}

std::unique_ptr<Tmatrix> ComputeCovOTU(const std::vector<int>& TipOrder,
                                       const std::vector<double>& JoinLevels,
                                       const std::vector<double>& TipDepths) {
    const int n = static_cast<int>(TipOrder.size());
    auto cov = std::make_unique<Tmatrix>(kCovOTUTitle, Tkind::HalfsSymmetric, n, n);
    const double* L = JoinLevels.data(); // L[k-1] is junction k
    // Row by row: the common-ancestor levels of one tip with every position, by running minima
    // outwards from it, then written in storage order.
    std::vector<double> byPosition(size_t(n) + 1);
    std::vector<int> positionOf = PositionsOfOTUs(TipOrder);
    auto fillFromTip = [&](int p) { // byPosition[q] := min over junctions between p and q
        double m = 0;
        for (int q = p - 1; q >= 1; --q) {
            m = (q == p - 1) ? L[q - 1] : std::min(m, L[q - 1]);
            byPosition[size_t(q)] = m;
        }
        for (int q = p + 1; q <= n; ++q) {
            m = (q == p + 1) ? L[p - 1] : std::min(m, L[q - 2]);
            byPosition[size_t(q)] = m;
        }
    };
    for (int a = 1; a <= n; ++a) {
        int p = positionOf[size_t(a)];
        fillFromTip(p);
        byPosition[size_t(p)] = TipDepths[size_t(p - 1)];
        for (int b = 1; b <= a; ++b)
            cov->at(a, b) = byPosition[size_t(positionOf[size_t(b)])];
    }
    return cov;
}

// The tips of HTU h's subtree start at its first tip, and every junction among them lies at or
// below the node, so the covariance with tip q is the shallower of the node's depth and the
// junctions between its first tip and q. Depths never fall going down the tree, so the minimum
// is exactly the depth of the common ancestor.
void HTUCovariancesByPosition(const TAdditiveTree& tree, int h, double* byPosition) {
    const int n = tree.nTreeOTUs;
    const double* L = tree.JoinLevels.data(); // L[k-1] is junction k
    const double depth = tree.HTUDepths[size_t(h - 1)];
    const int first = tree.HTUFirstTips[size_t(h - 1)];
    byPosition[first] = depth;
    double m = depth;
    for (int q = first - 1; q >= 1; --q)
        byPosition[q] = m = std::min(m, L[q - 1]);
    m = depth;
    for (int q = first + 1; q <= n; ++q)
        byPosition[q] = m = std::min(m, L[q - 2]);
}

std::unique_ptr<Tmatrix> ComputeCovHTUxOTU(const TAdditiveTree& tree) {
    const int n = tree.nTreeOTUs;
    auto cov = std::make_unique<Tmatrix>(kCovHTUxOTUTitle, Tkind::Rectangular, tree.nHTURows(), n);
    std::vector<double> byPosition(size_t(n) + 1);
    for (int h = 1; h <= static_cast<int>(tree.HTUDepths.size()); ++h) {
        HTUCovariancesByPosition(tree, h, byPosition.data());
        double* row = cov->row(h);
        for (int q = 1; q <= n; ++q)
            row[tree.TipOrder[size_t(q - 1)] - 1] = byPosition[size_t(q)];
    }
    return cov;
}

// Two HTUs: the shallower of the second one's depth and the first one's covariance with the
// second one's first tip.
std::unique_ptr<Tmatrix> ComputeCovHTUxHTU(const TAdditiveTree& tree) {
    const int nh = tree.nHTURows();
    auto cov = std::make_unique<Tmatrix>("Phylogenetic HTUxHTU cov. matrix", Tkind::HalfsSymmetric,
                                         nh, nh);
    std::vector<double> byPosition(size_t(tree.nTreeOTUs) + 1);
    const int nHTUs = static_cast<int>(tree.HTUDepths.size());
    for (int h = 1; h <= nHTUs; ++h) {
        HTUCovariancesByPosition(tree, h, byPosition.data());
        for (int g = 1; g <= h; ++g)
            cov->at(h, g) = std::min(tree.HTUDepths[size_t(g - 1)],
                                     byPosition[size_t(tree.HTUFirstTips[size_t(g - 1)])]);
    }
    return cov;
}
