// Tree files as Newick and as Nexus, every tree built, its tips matched to a few specimen names
// and the tips without a specimen pruned.
#include "fuzz/FuzzInput.h"
#include "tree/TipMatching.h"
#include "tree/TreeFile.h"
#include "tree/TreePrune.h"

#include <unordered_set>

namespace {
const std::vector<std::string> kSpecimens = {"a", "B c", "d_e", "", "1", "f"};

void CheckTree(Tnode& top) {
    std::vector<std::string> labels;
    std::vector<const Tnode*> tips;
    for (const Tnode* n : PreorderFrom(top.descend->descend.get()))
        if (!n->descend) {
            tips.push_back(n);
            labels.push_back(n->name);
        }
    const TTipMatch m = MatchTips(labels, nullptr, kSpecimens);
    FuzzCheck(m.otu.size() == tips.size(), "TreeFile: one OTU per tip");
    TipMismatchMessage(m, kSpecimens);
    std::unordered_set<const Tnode*> drop;
    for (size_t i : m.tipsWithoutSpecimen)
        drop.insert(tips[i]);
    const int dropped = PruneTips(top, [&](const Tnode& t) { return drop.count(&t) > 0; });
    FuzzCheck(dropped == int(drop.size()), "TreeFile: every tip without a specimen is dropped");
    NumberInnerNodes(top);
    for (const Tnode* n : PreorderFrom(top.descend->descend.get())) {
        FuzzCheck(n->parent && n->level == n->parent->level + 1, "TreeFile: levels after pruning");
        FuzzCheck(n->descend != nullptr || !drop.count(n), "TreeFile: a dropped tip is left");
    }
}

void ReadEveryTree(const TTreeFile& file) {
    for (size_t k = 0; k < file.trees.size() && k < 4; ++k) {
        try {
            std::unique_ptr<Tnode> top = file.build(k);
            CheckTree(*top);
        } catch (const ElmkException&) {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        try {
            ReadEveryTree(ReadNewickTrees(text));
        } catch (const ElmkException&) {
        }
        ReadEveryTree(ReadNexusTrees(text));
    });
    return 0;
}
