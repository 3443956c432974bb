// The Nexus reader with the tree builder, descriptors and covariances.
#include "fuzz/FuzzInput.h"
#include "tree/CovarianceRows.h"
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
        if (tree.hasCovariances()) {
            const int n = tree.nTreeOTUs;
            FuzzCheck(tree.TipOrder.size() == size_t(n), "Nexus: descriptors differ in length");
            if (n > 2000) return; // the matrices in memory take n² values
            const Tmatrix& dense = tree.CovOTU();
            FuzzCheck(dense.nRows() == n, "Nexus: covariance size differs from the tips");
            std::vector<double> row(static_cast<size_t>(n));
            TCovarianceRows(tree, TCovariance::OTU).row(n, n, row.data());
            for (int j = 1; j <= n; ++j)
                FuzzCheck(row[size_t(j - 1)] == dense.Getij(n, j),
                          "Nexus: a streamed covariance row differs from the matrix");
        }
    });
    return 0;
}
