// The LMK reader in data mode and in single mode.
#include "fuzz/FuzzInput.h"
#include "io/LmkReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        std::unique_ptr<TdataList> list;
        try {
            TextReader f = TextReader::FromString(text);
            bool ok = ReadLmkFile(f, list);
            FuzzCheck(ok == (list != nullptr), "LMK data mode: list kept after a false result");
        } catch (const ElmkException&) {
            FuzzCheck(list == nullptr, "LMK data mode: list kept after an error");
        }
        std::unique_ptr<TSpecimen> specimen;
        TextReader f = TextReader::FromString(text);
        if (!ReadLmkFile(f, specimen)) FuzzCheck(!specimen, "LMK single mode: specimen kept");
    });
    return 0;
}
