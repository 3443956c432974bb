#include "comparative/GlsResiduals.h"

#include "comparative/PruningPlan.h"
#include "comparative/TreeInverseRoot.h"
#include "comparative/UpwardPass.h"
#include "core/ElmkException.h"

#include <string>

namespace {

void SubtractFromRows(std::vector<double>& Y, const double* mean, int m) {
    for (std::size_t i = 0; i < Y.size(); ++i)
        Y[i] -= mean[i % std::size_t(m)];
}

} // namespace

std::vector<double> WhitenedResiduals(const PhyloTree& tree, const std::vector<double>& Y, int m,
                                      double rootTolerance) {
    const std::size_t n = m > 0 ? Y.size() / std::size_t(m) : 0;
    if (n != std::size_t(tree.nTips) || n * std::size_t(m) != Y.size())
        throw ElmkException("The tree has " + std::to_string(tree.nTips) + " tips but there are " +
                            std::to_string(n) + " OTUs");
    const PruningPlan plan = MakePruningPlan(tree);
    UpwardPass pass(tree, plan, m);
    pass.traceOfCrossProducts(Y.data()); // leaves the GLS mean at the root
    std::vector<double> centred = Y;
    SubtractFromRows(centred, pass.rootEstimate(), m);
    return ApplyTreeInverseRoot(tree, MakeTreeInverseRoot(tree, rootTolerance), centred, m);
}

std::vector<double> CentredColumns(const std::vector<double>& Y, int m) {
    const std::size_t n = Y.size() / std::size_t(m);
    std::vector<double> mean(std::size_t(m), 0.0);
    for (std::size_t i = 0; i < Y.size(); ++i)
        mean[i % std::size_t(m)] += Y[i] / double(n);
    std::vector<double> centred = Y;
    SubtractFromRows(centred, mean.data(), m);
    return centred;
}
