/*
 * Builds an additive tree from a parsed description and derives its descriptors. BuildNexusTree
 * parses below a new top node, then ComputeTreeDescriptors collects, reports and checks. If
 * parsing or a later step throws, the tree is cleared before the exception goes on, so no
 * half-built tree is left behind.
 */
#include "core/ElmkException.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"

namespace {
// The listing takes one matrix at a time, and none is kept: saves stream their rows.
void PrintCovariances(const TAdditiveTree& tree, const AddProc& report) {
    ComputeCovOTU(tree.TipOrder, tree.JoinLevels, tree.TipDepths)->print(report, 8, 3);
    ComputeCovHTUxOTU(tree)->print(report, 8, 3);
    ComputeCovHTUxHTU(tree)->print(report, 8, 3);
}
} // namespace

void CollectTreeDescriptors(TAdditiveTree& tree) {
    tree.ForgetCovariances();
    Tnode* top = tree.TreeRoot.get();
    // The count comes first because the layout and the sizes of the arrays below depend on it.
    tree.nTreeOTUs = CountTips(top);
    tree.TreeMaxDepth = 0;
    ComputeHeights(top, tree.TreeMaxDepth);
    int tipCounter = 0;
    tree.NodeCounter = 0;
    LayoutTree(top, tree.nTreeOTUs, tipCounter, tree.NodeCounter);
    size_t n = static_cast<size_t>(tree.nTreeOTUs);
    // One slot per tip, made before CollectDescriptors runs.
    tree.TipOrder.assign(n, 0);
    tree.JoinLevels.assign(n, 0.0);
    tree.TipDepths.assign(n, 0.0);
    tree.JoinHTUs.assign(n, 0);
    CollectDescriptors(top, tree);
}

void ComputeTreeDescriptors(TAdditiveTree& tree, const AddProc& report, bool DetailedListing) {
    try {
        CollectTreeDescriptors(tree);
        // Reported before the check, so the report is already out if the check throws.
        ReportDescriptors(tree, report);
        CheckDescriptors(tree);
        if (DetailedListing && report) PrintCovariances(tree, report);
    } catch (...) {
        tree.Clear();
        throw;
    }
}

void BuildNexusTree(NexusReader& reader, TAdditiveTree& tree, const AddProc& report,
                    bool DetailedListing) {
    // The previous tree is given up here, even if parsing then fails.
    tree.Clear();
    tree.TreeRoot = NewTreeTop();
    reader.NodeCounter = 0;
    try {
        ParseTreeDescription(reader, tree.Root());
    } catch (...) {
        tree.Clear();
        throw;
    }
    ComputeTreeDescriptors(tree, report, DetailedListing);
}
