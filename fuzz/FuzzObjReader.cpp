// The OBJ surface reader.
#include "fuzz/FuzzMesh.h"
#include "io/ObjReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        TextReader f = TextReader::FromString(text, "fuzz.obj");
        CheckMesh(ReadObjFile(f));
    });
    return 0;
}
