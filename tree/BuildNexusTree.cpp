#include "core/ElmkException.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"

namespace {
std::unique_ptr<Tnode> NewTopNode() {
    auto top = std::make_unique<Tnode>();
    top->name = "PointerToActualRoot";
    top->branchLength = "0";
    Tnode* root = AddFirstChild(*top);
    root->name = "root";
    root->level = 0;
    root->branchLength = "0";
    return top;
}

// The listing takes one matrix at a time, and none is kept: saves stream their rows.
void PrintCovariances(const TAdditiveTree& tree, const AddProc& report) {
    ComputeCovOTU(tree.TipOrder, tree.JoinLevels, tree.TipDepths)->print(report, 8, 3);
    ComputeCovHTUxOTU(tree.TipOrder, tree.JoinHTUs, tree.JoinLevels)->print(report, 8, 3);
    ComputeCovHTUxHTU(tree.JoinHTUs, tree.JoinLevels)->print(report, 8, 3);
}

void ComputeDescriptors(TAdditiveTree& tree, const AddProc& report, bool detailed) {
    Tnode* top = tree.TreeRoot.get();
    tree.nTreeOTUs = CountTips(top);
    tree.TreeMaxDepth = 0;
    ComputeHeights(top, tree.TreeMaxDepth);
    int tipCounter = 0;
    tree.NodeCounter = 0;
    LayoutTree(top, tree.nTreeOTUs, tipCounter, tree.NodeCounter);
    size_t n = static_cast<size_t>(tree.nTreeOTUs);
    tree.TipOrder.assign(n, 0);
    tree.JoinLevels.assign(n, 0.0);
    tree.TipDepths.assign(n, 0.0);
    tree.JoinHTUs.assign(n, 0);
    CollectDescriptors(top, tree);
    ReportDescriptors(tree, report);
    CheckDescriptors(tree.TipOrder, tree.JoinHTUs);
    if (detailed && report) PrintCovariances(tree, report);
}
} // namespace

void BuildNexusTree(NexusReader& reader, TAdditiveTree& tree, const AddProc& report,
                    bool DetailedListing) {
    tree.Clear();
    tree.TreeRoot = NewTopNode();
    reader.NodeCounter = 0;
    try {
        ParseTreeDescription(reader, tree.Root());
        ComputeDescriptors(tree, report, DetailedListing);
    } catch (...) {
        tree.Clear();
        throw;
    }
}
