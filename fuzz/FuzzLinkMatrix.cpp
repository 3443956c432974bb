// The link-file reader (two columns of integers).
#include "fuzz/FuzzInput.h"
#include "io/LinkMatrixReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        std::unique_ptr<Tmatrix> links;
        try {
            TextReader f = TextReader::FromString(text);
            bool ok = ReadLinkMatrix(f, links, "Links", 2);
            FuzzCheck(ok == (links != nullptr), "links: matrix does not match the result");
            if (links) FuzzCheck(links->nCols() == 2, "links: wrong column count");
        } catch (const ElmkException&) {
            FuzzCheck(links == nullptr, "links: matrix kept after an error");
        }
    });
    return 0;
}
