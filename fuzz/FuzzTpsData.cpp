// TPS data files through the data loader (curves, IMAGE=, SCALE=, LM=0, CRLF, no final
// newline), then written back as TPS and read again: the second read must give what the first
// gave.
#include "fuzz/FuzzScratch.h"
#include "io/Loaders.h"
#include "io/SpecimenWriters.h"

#include <cmath>

namespace {

void CheckLoaded(const TLoadedData& d) {
    if (!d.ok) {
        FuzzCheck(!d.DataList && !d.OTULabels, "TPS: objects kept after a false result");
        return;
    }
    FuzzCheck(d.DataList != nullptr, "TPS: no list after a good read");
    FuzzCheck(d.DataList->Count() == d.nSpecimens, "TPS: specimen count differs from the list");
    FuzzCheck(d.OTULabels && int(d.OTULabels->size()) == d.nSpecimens,
              "TPS: one label per specimen");
    for (int i = 0; i < d.DataList->Count(); ++i)
        FuzzCheck((*d.DataList)[i].nLM() == d.nLM, "TPS: a specimen's landmark count");
}

// A one-word ID reads with a blank after it (the words after ID= are joined with one blank), so a
// specimen named by its position ("1", no ID= line) reads back as "1 ". Tip matching trims names,
// so only the blanks at the end may differ.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool AllFinite(const TdataList& list) {
    for (int i = 0; i < list.Count(); ++i)
        for (int k = 1; k <= list[i].nLM(); ++k) {
            const Tcoords c = list[i].GetXY(k);
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzScratchFile("data", ".tps");
    static const std::string again = FuzzScratchFile("again", ".tps");
    WithBothDecimalChars(data, size, [](const std::string& text) {
        FuzzWriteFile(path, text);
        TLoadedData first = LoadDataFile(path);
        CheckLoaded(first);
        if (!first.ok || first.nSpecimens == 0 || !AllFinite(*first.DataList)) return;
        SaveSpecimens(again, *first.DataList);
        const TLoadedData second = LoadDataFile(again);
        CheckLoaded(second);
        FuzzCheck(second.ok && second.nSpecimens == first.nSpecimens && second.nLM == first.nLM,
                  "TPS: the file written does not read back the same size");
        for (int i = 0; i < first.nSpecimens; ++i)
            FuzzCheck(Trimmed((*second.DataList)[i].ID()) == Trimmed((*first.DataList)[i].ID()),
                      "TPS: an ID changed when written and read back");
    });
    return 0;
}
