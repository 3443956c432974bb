#include "PlotTestTrees.h"

#include "tree/NexusReader.h"
#include "tree/UltrametricFit.h"

#include <algorithm>

TAdditiveTree NexusTree(const std::string& description) {
    TAdditiveTree tree;
    std::unique_ptr<TStringList> translate;
    ReadNexusText("#NEXUS\nBEGIN TREES;\n  TREE t = " + description + "\nEND;\n", tree, translate,
                  {}, false);
    return tree;
}

TTree_mx TreeOf(int type, std::vector<int> otus, std::vector<double> levels,
                std::vector<std::string> labels) {
    TTree_mx t(type, static_cast<int>(otus.size()));
    for (size_t k = 0; k < otus.size(); ++k)
        t.putILi(otus[k], k < levels.size() ? levels[k] : 0.0, static_cast<int>(k) + 1);
    if (!labels.empty()) t.RowLabel() = std::make_unique<TStringList>(labels);
    return t;
}

TTreeScale RoundScale(int nOTUs, bool flipped, int scroll) {
    return TreeScale(nOTUs, 140, 20, 10, 5, flipped, scroll);
}

TTree_mx FourBranchTree() {
    return TreeOf(5, {1, 2, 3, 4, 5, 6}, {0.5, 0.1, 0.1, 0.1, 0.3});
}

std::unique_ptr<TSet_matrix> FitClusters(const TTree_mx& tree) {
    Tmatrix w("w", Tkind::Rectangular, tree.nOTUs(), 2);
    return FitUltrametricTree(tree, w, true, nullptr, {}).Clusters;
}

namespace {
void collect(const TDendrogram& d, int k, std::vector<int>& otus) {
    const TVertLine& v = d.VertLines.Line(k);
    for (int b = 1; b <= v.pBranches.n(); ++b) {
        int tu = d.HorizLines.Line(v.pBranches.geti(b)).TU;
        if (tu > 0)
            otus.push_back(tu);
        else
            collect(d, -tu, otus);
    }
}
} // namespace

std::string NodeOTUs(const TDendrogram& d, int k) {
    std::vector<int> otus;
    collect(d, k, otus);
    std::sort(otus.begin(), otus.end());
    std::string text;
    for (int o : otus)
        text += " " + std::to_string(o);
    return text;
}
