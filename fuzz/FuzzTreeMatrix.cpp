// The VNX tree-matrix reader (order form and parenthesized form). It reads a named file, so each
// input is written to a scratch file first.
#include "fuzz/FuzzInput.h"
#include "tree/TreeMatrix.h"

#include <fstream>
#include <unistd.h>

namespace {
std::string ScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string d = dir && *dir ? dir : "/tmp";
    return d + "/arbolin-fuzz-tree-" + std::to_string(getpid()) + ".vnx";
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) FuzzFailure("cannot write the scratch file");
    }
    WithBothDecimalChars(data, size, [](const std::string&) {
        for (int nSpecimens : {0, 3}) {
            std::unique_ptr<TTree_mx> tree;
            try {
                bool ok = OpenTreeMatrixFile(path, nSpecimens, tree);
                FuzzCheck(ok == (tree != nullptr), "tree matrix: tree and result differ");
                if (!tree) continue;
                for (int k = 1; k <= tree->nOTUs(); ++k) {
                    int otu = tree->getIi(k);
                    FuzzCheck(otu >= 1 && otu <= tree->nOTUs(), "tree matrix: OTU out of range");
                }
            } catch (const ElmkException&) {
                FuzzCheck(tree == nullptr, "tree matrix: tree kept after an error");
            }
        }
    });
    return 0;
}
