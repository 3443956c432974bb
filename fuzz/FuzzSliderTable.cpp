// The slider-table reader (rows before,slide,after) and the list of points kept.
#include "fuzz/FuzzInput.h"
#include "io/PointList.h"
#include "io/SliderTable.h"

#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        try {
            TextReader f = TextReader::FromString(text);
            std::set<int> slides;
            for (const TSliderRow& r : ReadSliderTable(f)) {
                FuzzCheck(r.before >= 1 && r.slide >= 1 && r.after >= 1,
                          "sliders: a point number below 1");
                FuzzCheck(slides.insert(r.slide).second, "sliders: a point slides twice");
            }
        } catch (const ElmkException&) {
        }
        try {
            for (int p : ParsePointList(text.substr(0, 200), 500))
                FuzzCheck(p >= 1 && p <= 500, "point list: a point out of range");
        } catch (const ElmkException&) {
        }
    });
    return 0;
}
