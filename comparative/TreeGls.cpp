#include "comparative/TreeGls.h"

#include "comparative/UpwardPass.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"

double TraceOfC(const PhyloTree& tree) {
    std::vector<double> depth(std::size_t(tree.nNodes()), 0.0);
    // Down the tree: the reverse of the upward order, the tips below their parents.
    double trace = 0;
    for (auto it = tree.upward.rbegin(); it != tree.upward.rend(); ++it)
        for (int c : tree.childrenOf(*it)) {
            depth[std::size_t(c)] = depth[std::size_t(*it)] + tree.length[std::size_t(c)];
            if (tree.isTip(c)) trace += depth[std::size_t(c)];
        }
    return trace;
}

TreeGls FitTreeGls(const PhyloTree& tree, const PruningPlan& plan, const TipData& tips) {
    if (tips.nTips != tree.nTips)
        throw ElmkException(Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                                   tree.nTips, tips.nTips));
    if (tree.nTips < 2) throw ElmkException("Need at least two OTUs");
    TreeGls gls;
    gls.nTips = tips.nTips;
    gls.nVars = tips.nVars();
    UpwardPass pass(tree, plan, gls.nVars);
    pass.addCrossProducts(tips.values.data(), nullptr, gls.crossProducts);
    gls.mean.assign(pass.rootEstimate(), pass.rootEstimate() + gls.nVars);
    gls.traceC = TraceOfC(tree);
    gls.sumCInverse = 1 / plan.rootVariance;
    return gls;
}

std::vector<double> TreeGls::rateMatrix() const {
    std::vector<double> r = crossProducts;
    for (double& x : r)
        x /= nTips - 1;
    return r;
}

double TreeGls::rate(int a, int b) const {
    return crossProducts[std::size_t(a) * std::size_t(nVars) + std::size_t(b)] / (nTips - 1);
}

double TreeGls::sigma2Mult() const {
    double trace = 0;
    for (int j = 0; j < nVars; ++j)
        trace += crossProducts[std::size_t(j) * std::size_t(nVars) + std::size_t(j)];
    return trace / (double(nTips) * nVars);
}
