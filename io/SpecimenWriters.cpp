#include "io/SpecimenWriters.h"

#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"

namespace {

std::string LmkNumber(double x) {
    return FloatToStrF(x, 7, 5);
}
std::string SavedNumber(double x) {
    return FloatToStrF(x, 6, 5);
}
double ScaleOf(const TSpecimen& s) {
    return s.scale() == 0 ? 1.0 : s.scale();
}

void WriteCurves(std::ostream& out, const TSpecimen& s) {
    // Only curves with points are written, so the count names those that follow.
    int written = 0;
    for (int i = 1; i <= s.nCurves(); ++i)
        if (s.GetNcurvesI(i) > 0) ++written;
    if (written == 0) return;
    out << "CURVES=" << written << '\n';
    for (int i = 1; i <= s.nCurves(); ++i) {
        int n = s.GetNcurvesI(i);
        if (n == 0) continue;
        out << "POINTS=" << n << '\n';
        for (int j = 1; j <= n; ++j) {
            Tcoords p = s.getCXY(i, j);
            out << LmkNumber(p.x) << ' ' << LmkNumber(p.y) << '\n';
        }
    }
}

void WriteOutline(std::ostream& out, const TOutline& o) {
    const int n = o.n();
    switch (o.kind()) {
    case TOutlineKind::OutlineChain:
        out << "CHAIN=" << n << '\n' << o.x1() << ' ' << o.y1() << '\n';
        for (int i = 1; i <= n; ++i) {
            out << static_cast<char>('0' + o.geti(i));
            if (i % 100 == 0) out << '\n';
        }
        if (n % 100 != 0) out << '\n';
        break;
    case TOutlineKind::OutlineRadii:
        out << "RADII=" << (o.clockwise() ? "-" : "") << n << '\n';
        out << o.x1() << ' ' << o.y1() << ' ' << LmkNumber(o.xBar()) << ' ' << LmkNumber(o.yBar())
            << '\n';
        for (int i = 1; i <= n; ++i) {
            out << ' ' << LmkNumber(o.getri(i));
            if (i % 20 == 0) out << '\n';
        }
        if (n % 20 != 0) out << '\n';
        break;
    case TOutlineKind::OutlineRadiiXY:
        out << "RADIIXY=" << n << '\n';
        for (int i = 1; i <= n; ++i)
            out << o.getRij(i, 1) << ' ' << o.getRij(i, 2) << '\n';
        break;
    case TOutlineKind::OutlineXY:
        out << "POINTS=" << n << '\n';
        for (int i = 1; i <= n; ++i)
            out << o.getPij(i, 1) << ' ' << o.getPij(i, 2) << '\n';
        break;
    }
}

void WriteLmkSpecimen(std::ostream& out, TSpecimen& s) {
    if (s.ImageFn().empty()) {
        s.MinMax();
        s.setBaseY(s.yMax());
    }
    out << (s.nDims() == 2 ? "LM=" : "LM3=") << s.nLM() << '\n';
    for (int i = 1; i <= s.nLM(); ++i) {
        for (int d = 1; d <= s.nDims(); ++d)
            out << (d > 1 ? " " : "") << LmkNumber(s.getXY3(i, d));
        out << '\n';
    }
    WriteCurves(out, s);
    if (s.OutlineList() && s.OutlineList()->Count() > 0) {
        out << "OUTLINES=" << s.OutlineList()->Count() << '\n';
        for (const auto& o : *s.OutlineList())
            WriteOutline(out, *o);
    }
    if (!s.ImageFn().empty()) out << "IMAGE=" << s.ImageFn() << '\n';
    if (!s.ID().empty()) out << "ID=" << s.ID() << '\n';
    if (!s.comment().empty()) out << "COMMENT=" << s.comment() << '\n';
    if (!s.Variables().empty()) out << "VARIABLES=" << s.Variables() << '\n';
    if (s.scale() != 0 && s.scale() != 1) out << "SCALE=" << FloatToStrF(s.scale(), 8, 6) << '\n';
}

// The landmark count and dimension shared by all specimens (0 and 2 for an empty list).
void CheckSameShape(const TdataList& list, int& nLM, int& nDims) {
    nLM = list.empty() ? 0 : list[0].nLM();
    nDims = list.empty() ? 2 : list[0].nDims();
    for (const auto& s : list)
        if (s->nLM() != nLM)
            throw ElmkException("All specimens must have\nsame number of landmarks.");
    for (const auto& s : list)
        if (s->nDims() != nDims)
            throw ElmkException("All specimens must have\nsame number of dimensions.");
}

const char* Axis(int d) {
    return d == 1 ? "X" : d == 2 ? "Y" : "Z";
}

// MATLAB quotes a quote inside a string by doubling it.
std::string MQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

} // namespace

void WriteSpecimensLmk(std::ostream& out, TdataList& list) {
    int k = 0;
    for (auto& s : list) {
        WriteLmkSpecimen(out, *s);
        if (++k % 200 == 0) ProcessMessages();
    }
}

void WriteSpecimensVnx(std::ostream& out, const TdataList& list) {
    int nLM, nDims;
    CheckSameShape(list, nLM, nDims);
    int p = 0;
    for (const auto& s : list) {
        ++p;
        out << '"' << Format(" Specimen %d, ID = %s", p, s->ID()) << '\n';
        out << Format("1 %dL %dL 0", nLM, nDims) << '\n';
        for (int i = 1; i <= nLM; ++i)
            out << "LM" << i << ' ';
        out << '\n' << "X Y " << (nDims == 3 ? "Z" : "") << '\n';
        const double scale = ScaleOf(*s);
        for (int i = 1; i <= nLM; ++i) {
            for (int d = 1; d <= nDims; ++d)
                out << SavedNumber(s->getXY3(i, d) * scale) << ' ';
            out << '\n';
        }
        if (p % 200 == 0) ProcessMessages();
    }
}

void WriteSpecimensCsv(std::ostream& out, const TdataList& list) {
    int nLM, nDims;
    CheckSameShape(list, nLM, nDims);
    // A header row (ID, X1, Y1, ...), then one row per specimen, every cell separated by the
    // list separator, so spreadsheets read the file whatever the decimal character.
    const char sep = CsvSeparator();
    out << "ID";
    for (int i = 1; i <= nLM; ++i)
        for (int d = 1; d <= nDims; ++d)
            out << sep << Axis(d) << i;
    out << '\n';
    int p = 0;
    for (const auto& s : list) {
        ++p;
        out << CsvCell(s->ImageFn().empty() ? "Specimen_" + std::to_string(p)
                                            : FileNamePart(s->ImageFn()));
        const double scale = ScaleOf(*s);
        for (int i = 1; i <= nLM; ++i)
            for (int d = 1; d <= nDims; ++d)
                out << sep << SavedNumber(s->getXY3(i, d) * scale);
        out << '\n';
        if (p % 200 == 0) ProcessMessages();
    }
}

void WriteSpecimensM(std::ostream& out, const TdataList& list) {
    int nLM, nDims;
    CheckSameShape(list, nLM, nDims);
    out << (nDims == 3 ? "% 3D data with " : "% 2D data with ") << list.Count() << " specimens and "
        << nLM << " landmarks" << '\n';
    out << "SpecimenLabels = [";
    int p = 0;
    for (const auto& s : list) {
        ++p;
        out << (p > 1 ? " " : "") << MQuoted(s->ID().empty() ? std::to_string(p) : s->ID());
    }
    out << "];" << '\n' << "ColumnLabels = [";
    for (int i = 1; i <= nLM; ++i)
        for (int d = 1; d <= nDims; ++d)
            out << (i > 1 || d > 1 ? " " : "") << '\'' << Axis(d) << i << '\'';
    out << "];" << '\n' << "Matrix =[";
    p = 0;
    for (const auto& s : list) {
        if (++p > 1) out << '\n';
        const double scale = ScaleOf(*s);
        for (int i = 1; i <= nLM; ++i)
            for (int d = 1; d <= nDims; ++d)
                out << SavedNumber(s->getXY3(i, d) * scale) << ' ';
        if (p % 200 == 0) ProcessMessages();
    }
    out << "];" << '\n';
}

void SaveSpecimens(const std::string& fileName, TdataList& list) {
    const std::string ext = UpperExt(fileName);
    if (!IsLmkExt(ext) && ext != ".VNX" && ext != ".CSV" && ext != ".M")
        throw ElmkException("File extension must be VNX or LMK.");
    BusyCursor busy;
    SafeFile file(fileName);
    if (IsLmkExt(ext))
        WriteSpecimensLmk(file.out(), list);
    else if (ext == ".VNX")
        WriteSpecimensVnx(file.out(), list);
    else if (ext == ".CSV")
        WriteSpecimensCsv(file.out(), list);
    else
        WriteSpecimensM(file.out(), list);
    file.commit();
}
