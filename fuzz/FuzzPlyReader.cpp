// The PLY surface reader, text and binary.
#include "fuzz/FuzzMesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(
        data, size, [](const std::string& bytes) { CheckMesh(ReadPlyBytes(bytes, "fuzz.ply")); });
    return 0;
}
