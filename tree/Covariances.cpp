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

void CheckDescriptors(const std::vector<int>& TipOrder, const std::vector<int>& JoinHTUs) {
    int n = static_cast<int>(TipOrder.size());
    if (JoinHTUs.size() != TipOrder.size())
        throw ElmkException("Tree descriptors differ in length");
    std::vector<bool> seen(size_t(n) + 1, false);
    for (int t : TipOrder) {
        // The errors the covariance matrices would raise when written at these subscripts.
        if (t < 1 || t > n) ThrowPutSubscript(t, t, kCovOTUTitle);
        if (seen[size_t(t)])
            throw ElmkException(Format("OTU %d appears more than once in the tree", t));
        seen[size_t(t)] = true;
    }
    for (int i = 0; i + 1 < n; ++i) {
        int h = -JoinHTUs[size_t(i)];
        if (h < 1 || h > n - 1) ThrowPutSubscript(h, 1, kCovHTUxOTUTitle);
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

std::unique_ptr<Tmatrix> ComputeCovHTUxOTU(const std::vector<int>& TipOrder,
                                           const std::vector<int>& JoinHTUs,
                                           const std::vector<double>& JoinLevels) {
    const int n = static_cast<int>(TipOrder.size());
    auto cov =
        std::make_unique<Tmatrix>(kCovHTUxOTUTitle, Tkind::Rectangular, std::max(n - 1, 0), n);
    const double* L = JoinLevels.data();
    // HTU rows: junction i against tip k is the minimum over junctions i .. k-1 or k .. i.
    for (int i = 1; i <= n - 1; ++i) {
        double* row = cov->row(-JoinHTUs[size_t(i - 1)]);
        double m = L[i - 1];
        for (int k = i; k >= 1; --k) {
            m = std::min(m, L[k - 1]);
            row[TipOrder[size_t(k - 1)] - 1] = m;
        }
        m = L[i - 1];
        for (int k = i + 1; k <= n; ++k) {
            m = std::min(m, L[k - 2]);
            row[TipOrder[size_t(k - 1)] - 1] = m;
        }
    }
    return cov;
}

std::unique_ptr<Tmatrix> ComputeCovHTUxHTU(const std::vector<int>& JoinHTUs,
                                           const std::vector<double>& JoinLevels) {
    const int n = static_cast<int>(JoinHTUs.size());
    const int nh = std::max(n - 1, 0);
    auto cov = std::make_unique<Tmatrix>("Phylogenetic HTUxHTU cov. matrix", Tkind::HalfsSymmetric,
                                         nh, nh);
    const double* L = JoinLevels.data();
    // HTU pairs: the minimum over the junctions between theirs. The junctions of one node all
    // give the same values, so one junction per HTU stands for it.
    std::vector<int> junctionOf(size_t(nh) + 1, 0);
    for (int i = 1; i <= n - 1; ++i) {
        int h = -JoinHTUs[size_t(i - 1)];
        if (!junctionOf[size_t(h)]) junctionOf[size_t(h)] = i;
    }
    std::vector<double> byJunction(size_t(nh) + 1);
    for (int h = 1; h <= nh; ++h) {
        int i = junctionOf[size_t(h)];
        if (!i) continue;
        double m = L[i - 1];
        for (int j = i; j >= 1; --j)
            byJunction[size_t(j)] = m = std::min(m, L[j - 1]);
        m = L[i - 1];
        for (int j = i; j <= n - 1; ++j)
            byJunction[size_t(j)] = m = std::min(m, L[j - 1]);
        for (int g = 1; g <= h; ++g)
            if (junctionOf[size_t(g)]) cov->at(h, g) = byJunction[size_t(junctionOf[size_t(g)])];
    }
    return cov;
}

void ComputeCovariances(const std::vector<int>& TipOrder, const std::vector<int>& JoinHTUs,
                        const std::vector<double>& JoinLevels, const std::vector<double>& TipDepths,
                        std::unique_ptr<Tmatrix>& CovOTU, std::unique_ptr<Tmatrix>& CovHTUxOTU,
                        std::unique_ptr<Tmatrix>& CovHTUxHTU) {
    if (JoinLevels.size() != TipOrder.size() || TipDepths.size() != TipOrder.size())
        throw ElmkException("Tree descriptors differ in length");
    CheckDescriptors(TipOrder, JoinHTUs);
    CovOTU = ComputeCovOTU(TipOrder, JoinLevels, TipDepths);
    CovHTUxOTU = ComputeCovHTUxOTU(TipOrder, JoinHTUs, JoinLevels);
    CovHTUxHTU = ComputeCovHTUxHTU(JoinHTUs, JoinLevels);
}
