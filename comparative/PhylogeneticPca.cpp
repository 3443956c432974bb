#include "comparative/PhylogeneticPca.h"

#include "comparative/PruningPlan.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/EigenSym.h"

#include <algorithm>

namespace {

// Eigenvalues below this share of the largest are rounding noise of the directions that the
// superimposition removed.
constexpr double kZeroVariance = 1e-10;

int MaxComponents(const TipData& tips) {
    const int k = tips.nDims;
    return std::min(tips.nTips - 1, tips.nVars() - k * (k + 1) / 2 - 1);
}

void FillScores(const TipData& tips, ShapePca& pca) {
    const int m = pca.nComponents, p = pca.nVars;
    pca.nScores = tips.nTips;
    pca.scores.assign(std::size_t(tips.nTips) * std::size_t(m), 0.0);
    for (int r = 0; r < tips.nTips; ++r) {
        const double* x = tips.row(r);
        for (int j = 0; j < m; ++j) {
            double s = 0;
            for (int v = 0; v < p; ++v)
                s += (x[v] - pca.mean[std::size_t(v)]) * pca.loading(v, j);
            pca.scores[std::size_t(r) * m + j] = s;
        }
    }
}

} // namespace

ShapePca PhylogeneticPca(const TreeGls& gls, const TipData& tips) {
    const int p = gls.nVars;
    Tmatrix rate("Rate matrix", Tkind::Rectangular, p, p);
    for (int a = 0; a < p; ++a)
        for (int b = 0; b < p; ++b)
            rate.at(a + 1, b + 1) = gls.rate(a, b);
    Tmatrix vectors("Eigenvectors", Tkind::Rectangular, p, p);
    TVect values(p);
    EigenSym(p, rate, vectors, values);

    ShapePca pca;
    pca.nVars = p;
    pca.mean = gls.mean;
    const double largest = values.geti(1);
    int m = 0;
    while (m < std::max(MaxComponents(tips), 0) && largest > 0 &&
           values.geti(m + 1) > kZeroVariance * largest)
        ++m;
    pca.nComponents = m;
    for (int j = 1; j <= m; ++j)
        pca.eigenvalues.push_back(values.geti(j));
    pca.loadings.assign(std::size_t(p) * std::size_t(m), 0.0);
    for (int v = 0; v < p; ++v)
        for (int j = 0; j < m; ++j)
            pca.loadings[std::size_t(v) * m + j] = vectors.at(v + 1, j + 1);
    FillScores(tips, pca);
    FixComponentSigns(pca);
    return pca;
}

ShapePca PhylogeneticPca(const PhyloTree& tree, const TipData& tips) {
    const PruningPlan plan = MakePruningPlan(tree);
    return PhylogeneticPca(FitTreeGls(tree, plan, tips), tips);
}
