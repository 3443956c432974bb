// The Nexus reader with the tree builder, descriptors and covariances.
#include "fuzz/FuzzInput.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The detailed listing prints three n x n matrices; small inputs exercise it.
    const bool detailed = size < 600;
    WithBothDecimalChars(data, size, [detailed](const std::string& text) {
        TAdditiveTree tree;
        std::unique_ptr<TStringList> labels;
        size_t reported = 0;
        AddProc report = [&reported](const std::string& line) { reported += line.size(); };
        ReadNexusText(text, tree, labels, report, detailed);
        if (tree.CovOTU) {
            int n = tree.nTreeOTUs;
            FuzzCheck(tree.CovOTU->nRows() == n, "Nexus: covariance size differs from the tips");
            FuzzCheck(tree.TipOrder.size() == size_t(n), "Nexus: descriptors differ in length");
        }
    });
    return 0;
}
