// A tree file matched to a data file's IDs as the workspace opens it. The input holds the IDs,
// one a line, then a line "%%", then the tree file (Nexus when it starts with #NEXUS, else
// Newick). A tree that is returned must hold every specimen exactly once when it was matched
// by name, and be drawn, numbered and written as the results are.
#include "fuzz/FuzzScratch.h"
#include "session/TreeFiles.h"
#include "tree/ApeTree.h"

#include <algorithm>

namespace {

void Split(const std::string& text, TStringList& ids, std::string& tree) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "%%") {
            tree = end < text.size() ? text.substr(end + 1) : std::string();
            return;
        }
        ids.push_back(line);
        start = end + 1;
    }
}

void CheckMatched(TMatchedTree& t, const TStringList& ids) {
    std::vector<int> otus;
    for (const Tnode* n : PreorderFrom(t.top->descend->descend.get()))
        if (!n->descend) otus.push_back(n->ID);
    if (t.byName) {
        std::sort(otus.begin(), otus.end());
        for (size_t i = 0; i < otus.size(); ++i)
            FuzzCheck(otus[i] == int(i + 1), "tips: an OTU missing or matched twice");
        FuzzCheck(otus.size() == ids.size(), "tips: not every specimen has a tip");
        FuzzCheck(t.labels && t.labels->size() == ids.size(), "tips: labels per specimen");
    }
    TAdditiveTree tree;
    tree.TreeRoot = std::move(t.top);
    try {
        CollectTreeDescriptors(tree);
    } catch (const ElmkException&) {
        return; // a branch without length
    }
    const TApeTree ape = ApeTreeOfAdditive(tree, [](int k) { return "OTU " + std::to_string(k); });
    FuzzCheck(ape.nTips == int(otus.size()), "tips: tip count of the written tree");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string newick = FuzzScratchFile("tips", ".tre");
    WithBothDecimalChars(data, size, [](const std::string& text) {
        TStringList ids;
        std::string treeText;
        Split(text, ids, treeText);
        FuzzWriteFile(newick, treeText);
        for (bool prune : {false, true}) {
            TTreeMatchInput in{&ids,
                               {"", prune},
                               [](const std::string&) { return true; },
                               [](const std::string&) {}};
            try {
                TMatchedTree t = ReadMatchedTree(newick, in);
                if (t.top) CheckMatched(t, ids);
            } catch (const ElmkException&) {
            }
        }
    });
    return 0;
}
