/*
 * Derives principal warps in k dimensions from the bending-energy matrix of a consensus, and
 * projects aligned configurations onto them. The warps depend on the consensus alone, so one
 * result can score many sets aligned to it.
 */
#include "shape/PrincipalWarpsK.h"

#include "core/ElmkException.h"
#include "numeric/RowMajorDecomp.h"
#include "shape/ProcrustesK.h"
#include "shape/SplineK.h"

TPrincipalWarpsK PrincipalWarpsK(const std::vector<double>& consensus, int p, int k) {
    CheckConfigurationK(consensus, p, k);
    TPrincipalWarpsK w;
    w.p = p;
    w.k = k;
    w.bending = BendingEnergyMatrix(consensus, p, k);
    const TEigen e = EigenOf(w.bending, p);
    const int m = w.count();
    // The first m eigenpairs are kept, so this relies on the order in which EigenOf returns them.
    w.energies.assign(e.values.begin(), e.values.begin() + m);
    w.warps.resize(size_t(p) * size_t(m));
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < m; ++j)
            w.warps[size_t(i * m + j)] = e.vectors[size_t(i * p + j)];
    return w;
}

std::vector<double> PartialWarpScoresK(const std::vector<double>& aligned, int n,
                                       const std::vector<double>& consensus,
                                       const TPrincipalWarpsK& w) {
    const int p = w.p, k = w.k, m = w.count();
    const size_t width = size_t(p * k), cols = size_t(m * k);
    if (aligned.size() != size_t(n) * width || consensus.size() != width)
        throw ElmkException("Partial warps: the configurations do not match the consensus");
    std::vector<double> scores(size_t(n) * cols, 0.0);
    for (int r = 0; r < n; ++r) {
        const double* x = aligned.data() + size_t(r) * width;
        double* s = scores.data() + size_t(r) * cols;
        for (int i = 0; i < p; ++i)
            for (int d = 0; d < k; ++d) {
                // The deviation is used as it is, so the rows must already be in the frame of the
                // consensus. Each axis is projected separately on the same warps.
                const double dev = x[i * k + d] - consensus[size_t(i * k + d)];
                for (int j = 0; j < m; ++j)
                    s[j * k + d] += dev * w.warps[size_t(i * m + j)];
            }
    }
    return scores;
}

// Follows the column order of the scores: for p = 5, k = 2 and two uniform columns, 1X, 1Y, 2X,
// 2Y, UniX, UniY. In three dimensions the uniform ones are numbered from Uni1.
std::vector<std::string> WarpScoreLabelsK(int p, int k, int uniform) {
    static const char* const axes[] = {"X", "Y", "Z"};
    std::vector<std::string> labels;
    for (int j = 1; j <= p - k - 1; ++j)
        for (int d = 0; d < k; ++d)
            labels.push_back(std::to_string(j) + axes[d]);
    for (int u = 0; u < uniform; ++u)
        labels.push_back(k == 2 ? std::string("Uni") + axes[u] : "Uni" + std::to_string(u + 1));
    return labels;
}
