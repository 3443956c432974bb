// Landmark data in a VNX matrix, in data mode and in single mode.
#include "fuzz/FuzzInput.h"
#include "io/VnxLandmarks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        {
            std::unique_ptr<TdataList> list;
            TextReader f = TextReader::FromString(text);
            try {
                ReadVnxLandmarks(f, list);
            } catch (const ElmkException&) {
            }
            FuzzCheck(list != nullptr, "VNX landmarks: no list in data mode");
        }
        std::unique_ptr<TSpecimen> specimen;
        try {
            TextReader f = TextReader::FromString(text);
            bool ok = ReadVnxLandmarks(f, specimen);
            FuzzCheck(ok == (specimen != nullptr), "VNX landmarks: specimen and result differ");
        } catch (const ElmkException&) {
            FuzzCheck(specimen == nullptr, "VNX landmarks: specimen kept after an error");
        }
    });
    return 0;
}
