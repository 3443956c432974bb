#include "io/ConsensusWriters.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextWriter.h"

namespace {
const char* kVersionNote = "(from Arbolin, ver. 1.24)";

// Format("%8.6f %8.6f ", x, y) of landmark i.
void AlignedPoint(TTextWriter& w, const TSpecimen& s, int i) {
    Tcoords p = s.GetXY(i);
    w.fixed(p.x, 8, 6);
    w.put(' ');
    w.fixed(p.y, 8, 6);
    w.put(' ');
}
} // namespace

void WriteConsensusFile(const std::string& fileName, const TSpecimen& consensus, int nLM,
                        const std::string& dataFileName) {
    const bool lmk = IsLmkExt(UpperExt(fileName));
    // The data file's name only: its folder would carry the user's layout into shared files.
    const std::string source = "Consensus (Data=" + FileNamePart(dataFileName) + ")";
    BusyCursor busy;
    SafeFile file(fileName);
    TTextWriter w(file.out());
    w.put(lmk ? "LM=" + std::to_string(nLM) + "\n"
              : "\"" + source + "\n1 " + std::to_string(nLM) + " 2 0\n");
    for (int i = 1; i <= nLM; ++i) {
        const Tcoords p = consensus.GetXY(i);
        w.fixed(p.x, 8, 6);
        w.put(' ');
        w.fixed(p.y, 8, 6);
        w.put('\n');
    }
    if (lmk) {
        w.put("ID=" + source + "\n");
        if (!consensus.ImageFn().empty()) w.put("IMAGE=" + consensus.ImageFn() + "\n");
    }
    w.flush();
    file.commit();
}

void WriteAlignedSpecimens(const std::string& fileName, const TdataList& aligned, int nLM) {
    const std::string ext = UpperExt(fileName);
    if (!IsLmkExt(ext) && ext != ".VNX") throw ElmkException("Unknown data file type");
    BusyCursor busy;
    SafeFile file(fileName);
    const int nSpecimens = aligned.Count();
    TTextWriter w(file.out());
    if (IsLmkExt(ext)) {
        for (int k = 1; k <= nSpecimens; ++k) {
            w.put("LM=");
            w.integer(nLM);
            w.put('\n');
            for (int i = 1; i <= nLM; ++i) {
                AlignedPoint(w, aligned[k - 1], i);
                w.put('\n');
            }
            const TSpecimen& a = aligned[k - 1];
            w.put("ID=");
            if (a.ID().empty())
                w.integer(k);
            else
                w.put(a.ID());
            if (!a.ImageFn().empty()) w.put("\nIMAGE=" + a.ImageFn());
            w.put("\nCOMMENT=GLS aligned ");
            w.put(kVersionNote);
            w.put('\n');
            if (k % 200 == 0) ProcessMessages();
        }
    } else {
        w.put("\"Aligned specimens\n\"");
        w.put(kVersionNote);
        w.put('\n');
        w.put(Format("1 %d %d 0", nSpecimens, 2 * nLM));
        w.put('\n');
        for (int k = 1; k <= nSpecimens; ++k) {
            for (int i = 1; i <= nLM; ++i) {
                AlignedPoint(w, aligned[k - 1], i);
                if (i % 5 == 0 && i != nLM) w.put('\n');
            }
            w.put('\n');
            if (k % 200 == 0) ProcessMessages();
        }
    }
    w.flush();
    file.commit();
}
