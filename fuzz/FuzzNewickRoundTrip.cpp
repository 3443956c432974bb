// Newick trees read, built, and written again as the batch front end writes tree.nwk: the text
// written must read back to the same tip names and node count, and write the same text again.
#include "fuzz/FuzzInput.h"
#include "tree/ApeTree.h"
#include "tree/TreeFile.h"
#include "tree/TreePrune.h"

namespace {

std::vector<std::string> TipNames(const Tnode& top) {
    std::vector<std::string> names;
    for (const Tnode* n : PreorderFrom(top.descend->descend.get()))
        if (!n->descend) names.push_back(n->name);
    return names;
}

// The tree below `top` with its tips numbered 1 .. n in their order, as an additive tree.
TAdditiveTree Numbered(std::unique_ptr<Tnode> top) {
    int k = 0;
    for (Tnode* n : PreorderFrom(top->descend->descend.get()))
        if (!n->descend) n->ID = ++k;
    NumberInnerNodes(*top);
    TAdditiveTree tree;
    tree.TreeRoot = std::move(top);
    CollectTreeDescriptors(tree); // raises for a branch without length
    return tree;
}

void RoundTrip(const TTreeFile& file, size_t k) {
    std::unique_ptr<Tnode> top = file.build(k);
    const std::vector<std::string> names = TipNames(*top);
    const TAdditiveTree tree = Numbered(std::move(top));
    const auto name = [&names](int i) { return names[size_t(i - 1)]; };
    const TApeTree written = ApeTreeOfAdditive(tree, name);
    FuzzCheck(written.nTips == int(names.size()), "Newick: tips written differ from tips read");

    const TTreeFile again = ReadNewickTrees(written.newick);
    FuzzCheck(again.trees.size() == 1, "Newick: the text written is not one tree");
    std::unique_ptr<Tnode> top2 = again.build(0);
    FuzzCheck(TipNames(*top2) == names, "Newick: tip names changed in the text written");
    const TAdditiveTree tree2 = Numbered(std::move(top2));
    FuzzCheck(tree2.NodeCounter == tree.NodeCounter, "Newick: node count changed");
    const TApeTree rewritten = ApeTreeOfAdditive(tree2, name);
    FuzzCheck(rewritten.newick == written.newick, "Newick: written twice, the texts differ");
    FuzzCheck(rewritten.htuNode == written.htuNode, "Newick: node numbers changed");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        const TTreeFile file = ReadNewickTrees(text);
        for (size_t k = 0; k < file.trees.size() && k < 3; ++k) {
            try {
                RoundTrip(file, k);
            } catch (const ElmkException&) {
                // a tree that cannot be built, or lacks branch lengths
            }
        }
    });
    return 0;
}
