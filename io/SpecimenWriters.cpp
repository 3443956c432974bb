#include "io/SpecimenWriters.h"

#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextWriter.h"

namespace {

// The LMK coordinate text, FloatToStrF(x, 7, 5), and that of the VNX, CSV and M files.
void LmkNumber(TTextWriter& w, double x) {
    w.floatToStrF(x, 7, 5);
}
void SavedNumber(TTextWriter& w, double x) {
    w.floatToStrF(x, 6, 5);
}
double ScaleOf(const TSpecimen& s) {
    return s.scale() == 0 ? 1.0 : s.scale();
}

void WriteCurves(TTextWriter& w, const TSpecimen& s) {
    // Only curves with points are written, so the count names those that follow.
    int written = 0;
    for (int i = 1; i <= s.nCurves(); ++i)
        if (s.GetNcurvesI(i) > 0) ++written;
    if (written == 0) return;
    w.put("CURVES=");
    w.integer(written);
    w.put('\n');
    for (int i = 1; i <= s.nCurves(); ++i) {
        int n = s.GetNcurvesI(i);
        if (n == 0) continue;
        w.put("POINTS=");
        w.integer(n);
        w.put('\n');
        for (int j = 1; j <= n; ++j) {
            Tcoords p = s.getCXY(i, j);
            LmkNumber(w, p.x);
            w.put(' ');
            LmkNumber(w, p.y);
            w.put('\n');
        }
    }
}

void WriteIntegerPair(TTextWriter& w, int a, int b) {
    w.integer(a);
    w.put(' ');
    w.integer(b);
}

void WriteOutline(TTextWriter& w, const TOutline& o) {
    const int n = o.n();
    switch (o.kind()) {
    case TOutlineKind::OutlineChain:
        w.put("CHAIN=");
        w.integer(n);
        w.put('\n');
        WriteIntegerPair(w, o.x1(), o.y1());
        w.put('\n');
        for (int i = 1; i <= n; ++i) {
            w.put(static_cast<char>('0' + o.geti(i)));
            if (i % 100 == 0) w.put('\n');
        }
        if (n % 100 != 0) w.put('\n');
        break;
    case TOutlineKind::OutlineRadii:
        w.put("RADII=");
        if (o.clockwise()) w.put('-');
        w.integer(n);
        w.put('\n');
        WriteIntegerPair(w, o.x1(), o.y1());
        w.put(' ');
        LmkNumber(w, o.xBar());
        w.put(' ');
        LmkNumber(w, o.yBar());
        w.put('\n');
        for (int i = 1; i <= n; ++i) {
            w.put(' ');
            LmkNumber(w, o.getri(i));
            if (i % 20 == 0) w.put('\n');
        }
        if (n % 20 != 0) w.put('\n');
        break;
    case TOutlineKind::OutlineRadiiXY:
        w.put("RADIIXY=");
        w.integer(n);
        w.put('\n');
        for (int i = 1; i <= n; ++i) {
            WriteIntegerPair(w, o.getRij(i, 1), o.getRij(i, 2));
            w.put('\n');
        }
        break;
    case TOutlineKind::OutlineXY:
        w.put("POINTS=");
        w.integer(n);
        w.put('\n');
        for (int i = 1; i <= n; ++i) {
            WriteIntegerPair(w, o.getPij(i, 1), o.getPij(i, 2));
            w.put('\n');
        }
        break;
    }
}

void WriteParameter(TTextWriter& w, const char* key, const std::string& value) {
    w.put(key);
    w.put(value);
    w.put('\n');
}

void WriteLmkSpecimen(TTextWriter& w, TSpecimen& s) {
    if (s.ImageFn().empty()) {
        s.MinMax();
        s.setBaseY(s.yMax());
    }
    w.put(s.nDims() == 2 ? "LM=" : "LM3=");
    w.integer(s.nLM());
    w.put('\n');
    for (int i = 1; i <= s.nLM(); ++i) {
        for (int d = 1; d <= s.nDims(); ++d) {
            if (d > 1) w.put(' ');
            LmkNumber(w, s.getXY3(i, d));
        }
        w.put('\n');
    }
    WriteCurves(w, s);
    if (s.OutlineList() && s.OutlineList()->Count() > 0) {
        w.put("OUTLINES=");
        w.integer(s.OutlineList()->Count());
        w.put('\n');
        for (const auto& o : *s.OutlineList())
            WriteOutline(w, *o);
    }
    if (!s.ImageFn().empty()) WriteParameter(w, "IMAGE=", s.ImageFn());
    if (!s.ID().empty()) WriteParameter(w, "ID=", s.ID());
    if (!s.comment().empty()) WriteParameter(w, "COMMENT=", s.comment());
    if (!s.Variables().empty()) WriteParameter(w, "VARIABLES=", s.Variables());
    if (s.scale() != 0 && s.scale() != 1) {
        w.put("SCALE=");
        w.floatToStrF(s.scale(), 8, 6);
        w.put('\n');
    }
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
    TTextWriter w(out);
    int k = 0;
    for (auto& s : list) {
        WriteLmkSpecimen(w, *s);
        if (++k % 200 == 0) ProcessMessages();
    }
    w.flush();
}

void WriteSpecimensVnx(std::ostream& out, const TdataList& list) {
    int nLM, nDims;
    CheckSameShape(list, nLM, nDims);
    TTextWriter w(out);
    // The label lines are the same for every specimen.
    std::string labels;
    for (int i = 1; i <= nLM; ++i)
        labels += "LM" + std::to_string(i) + ' ';
    labels += std::string("\nX Y ") + (nDims == 3 ? "Z" : "") + '\n';
    int p = 0;
    for (const auto& s : list) {
        ++p;
        w.put('"');
        w.put(Format(" Specimen %d, ID = %s", p, s->ID()));
        w.put('\n');
        w.put(Format("1 %dL %dL 0", nLM, nDims));
        w.put('\n');
        w.put(labels);
        const double scale = ScaleOf(*s);
        for (int i = 1; i <= nLM; ++i) {
            for (int d = 1; d <= nDims; ++d) {
                SavedNumber(w, s->getXY3(i, d) * scale);
                w.put(' ');
            }
            w.put('\n');
        }
        if (p % 200 == 0) ProcessMessages();
    }
    w.flush();
}

void WriteSpecimensCsv(std::ostream& out, const TdataList& list) {
    int nLM, nDims;
    CheckSameShape(list, nLM, nDims);
    // A header row (ID, X1, Y1, ...), then one row per specimen, every cell separated by the
    // list separator, so spreadsheets read the file whatever the decimal character.
    TTextWriter w(out);
    const char sep = CsvSeparator();
    w.put("ID");
    for (int i = 1; i <= nLM; ++i)
        for (int d = 1; d <= nDims; ++d) {
            w.put(sep);
            w.put(Axis(d));
            w.integer(i);
        }
    w.put('\n');
    int p = 0;
    for (const auto& s : list) {
        ++p;
        w.put(CsvCell(s->ImageFn().empty() ? "Specimen_" + std::to_string(p)
                                           : FileNamePart(s->ImageFn())));
        const double scale = ScaleOf(*s);
        for (int i = 1; i <= nLM; ++i)
            for (int d = 1; d <= nDims; ++d) {
                w.put(sep);
                SavedNumber(w, s->getXY3(i, d) * scale);
            }
        w.put('\n');
        if (p % 200 == 0) ProcessMessages();
    }
    w.flush();
}

void WriteSpecimensM(std::ostream& out, const TdataList& list) {
    int nLM, nDims;
    CheckSameShape(list, nLM, nDims);
    TTextWriter w(out);
    w.put(nDims == 3 ? "% 3D data with " : "% 2D data with ");
    w.integer(list.Count());
    w.put(" specimens and ");
    w.integer(nLM);
    w.put(" landmarks\nSpecimenLabels = [");
    int p = 0;
    for (const auto& s : list) {
        ++p;
        if (p > 1) w.put(' ');
        w.put(MQuoted(s->ID().empty() ? std::to_string(p) : s->ID()));
    }
    w.put("];\nColumnLabels = [");
    for (int i = 1; i <= nLM; ++i)
        for (int d = 1; d <= nDims; ++d) {
            if (i > 1 || d > 1) w.put(' ');
            w.put('\'');
            w.put(Axis(d));
            w.integer(i);
            w.put('\'');
        }
    w.put("];\nMatrix =[");
    p = 0;
    for (const auto& s : list) {
        if (++p > 1) w.put('\n');
        const double scale = ScaleOf(*s);
        for (int i = 1; i <= nLM; ++i)
            for (int d = 1; d <= nDims; ++d) {
                SavedNumber(w, s->getXY3(i, d) * scale);
                w.put(' ');
            }
        if (p % 200 == 0) ProcessMessages();
    }
    w.put("];\n");
    w.flush();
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
