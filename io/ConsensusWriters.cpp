#include "io/ConsensusWriters.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"

namespace {
const char* kVersionNote = "(from Arbolin, ver. 1.24)";

std::string AlignedPoint(const TSpecimen& s, int i) {
    Tcoords p = s.GetXY(i);
    return Format("%8.6f %8.6f ", p.x, p.y);
}
} // namespace

void WriteConsensusFile(const std::string& fileName, const TSpecimen& consensus, int nLM,
                        const std::string& dataFileName) {
    const bool lmk = IsLmkExt(UpperExt(fileName));
    BusyCursor busy;
    SafeFile file(fileName);
    std::ostream& out = file.out();
    if (lmk)
        out << "LM=" << nLM << '\n';
    else
        out << "\"Consensus (Data=" << dataFileName << ")\n1 " << nLM << " 2 0\n";
    for (int i = 1; i <= nLM; ++i) {
        Tcoords p = consensus.GetXY(i);
        out << FixedPoint(p.x, 8, 6) << ' ' << FixedPoint(p.y, 8, 6) << '\n';
    }
    if (lmk) {
        out << "ID=Consensus (Data=" << dataFileName << ")\n";
        if (!consensus.ImageFn().empty()) out << "IMAGE=" << consensus.ImageFn() << '\n';
    }
    file.commit();
}

void WriteAlignedSpecimens(const std::string& fileName, const TdataList& aligned, int nLM) {
    const std::string ext = UpperExt(fileName);
    if (!IsLmkExt(ext) && ext != ".VNX") throw ElmkException("Unknown data file type");
    BusyCursor busy;
    SafeFile file(fileName);
    std::ostream& out = file.out();
    const int nSpecimens = aligned.Count();
    if (IsLmkExt(ext)) {
        for (int k = 1; k <= nSpecimens; ++k) {
            out << "LM=" << nLM << '\n';
            for (int i = 1; i <= nLM; ++i)
                out << AlignedPoint(aligned[k - 1], i) << '\n';
            out << "ID=" << k << '\n' << "COMMENT=GLS aligned " << kVersionNote << '\n';
            if (k % 200 == 0) ProcessMessages();
        }
    } else {
        out << "\"Aligned specimens\n\"" << kVersionNote << '\n';
        out << Format("1 %d %d 0", nSpecimens, 2 * nLM) << '\n';
        for (int k = 1; k <= nSpecimens; ++k) {
            for (int i = 1; i <= nLM; ++i) {
                out << AlignedPoint(aligned[k - 1], i);
                if (i % 5 == 0 && i != nLM) out << '\n';
            }
            out << '\n';
            if (k % 200 == 0) ProcessMessages();
        }
    }
    file.commit();
}
