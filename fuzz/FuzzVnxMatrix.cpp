// The type-1 VNX matrix reader: every value it returns must be reachable.
#include "fuzz/FuzzInput.h"
#include "io/VnxMatrixReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        TextReader f = TextReader::FromString(text);
        TVnxMatrixText m = ReadVnxMatrix(f);
        FuzzCheck(m.nRows >= 0 && m.nCols >= 0, "VNX matrix: negative size");
        FuzzCheck(m.ends.size() == size_t(m.nRows) * size_t(m.nCols) || m.nCols == 0,
                  "VNX matrix: value count differs from the size");
        size_t total = 0;
        for (int i = 1; i <= m.nRows && m.nCols > 0; ++i)
            for (int j = 1; j <= m.nCols; ++j)
                total += m.value(i, j).size();
        FuzzCheck(total == m.text.size(), "VNX matrix: values do not cover the text");
        if (m.rowLabels && m.nCols > 0)
            FuzzCheck(m.rowLabels->size() >= size_t(m.nRows), "VNX matrix: missing row labels");
    });
    return 0;
}
