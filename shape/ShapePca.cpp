/*
 * Reports the share of variance of each component and fixes the arbitrary signs of components, so
 * that the largest loading of each is positive.
 */
#include "shape/ShapePca.h"

#include <cmath>
#include <numeric>

namespace {

double TotalVariance(const ShapePca& pca) {
    return std::accumulate(pca.eigenvalues.begin(), pca.eigenvalues.end(), 0.0);
}

// The loading of component j with the largest magnitude (the first one on a tie).
double DominantLoading(const ShapePca& pca, int j) {
    double best = 0;
    // The value is returned with its sign, and is 0 when all the loadings are zero; such a
    // component is not flipped.
    for (int v = 0; v < pca.nVars; ++v)
        if (std::fabs(pca.loading(v, j)) > std::fabs(best)) best = pca.loading(v, j);
    return best;
}

// Loadings and scores change sign together, so their product, the data they describe, stays the
// same.
void FlipComponent(ShapePca& pca, int j) {
    const std::size_t m = std::size_t(pca.nComponents);
    for (int v = 0; v < pca.nVars; ++v)
        pca.loadings[v * m + j] = -pca.loadings[v * m + j];
    for (int r = 0; r < pca.nScores; ++r)
        pca.scores[r * m + j] = -pca.scores[r * m + j];
}

} // namespace

double ShapePca::percent(int j) const {
    const double total = TotalVariance(*this);
    return total > 0 ? 100.0 * eigenvalues[j] / total : 0.0;
}

double ShapePca::cumulativePercent(int j) const {
    const double total = TotalVariance(*this);
    if (total <= 0) return 0.0;
    // Component j is 0-based and included: eigenvalues 6, 3, 1 give 90 for j = 1.
    return 100.0 * std::accumulate(eigenvalues.begin(), eigenvalues.begin() + j + 1, 0.0) / total;
}

void FixComponentSigns(ShapePca& pca) {
    for (int j = 0; j < pca.nComponents; ++j)
        if (DominantLoading(pca, j) < 0) FlipComponent(pca, j);
}
