#include "session/PcaFiles.h"

#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextWriter.h"
#include "session/Morphospace.h"

#include <functional>

namespace {

// Writes a CSV file whose lines come from `body`, through a temporary file.
void WriteCsvFile(const std::string& path, const std::function<void(TTextWriter&, char)>& body) {
    if (UpperExt(path) != ".CSV") throw ElmkException("Invalid file type: " + UpperExt(path));
    SafeFile file(path);
    {
        TTextWriter w(file.out());
        body(w, CsvSeparator());
    }
    file.commit();
}

void ComponentHeader(TTextWriter& w, char sep, const char* first, int m) {
    w.put(first);
    for (int j = 1; j <= m; ++j) {
        w.put(sep);
        w.put("PC");
        w.integer(j);
    }
    w.put('\n');
}

void ScoreLine(TTextWriter& w, char sep, const std::string& label, const double* scores, int m) {
    w.put(CsvCell(label));
    for (int j = 0; j < m; ++j) {
        w.put(sep);
        w.scientific(scores[j]);
    }
    w.put('\n');
}

const char kAxisNames[] = "XYZ";

} // namespace

void WritePcaEigen(const std::string& path, const Morphospace& m) {
    WriteCsvFile(path, [&](TTextWriter& w, char sep) {
        const ShapePca& pca = m.pca;
        w.put("component");
        for (const char* name : {"eigenvalue", "percent", "cumulative"}) {
            w.put(sep);
            w.put(name);
        }
        w.put('\n');
        for (int j = 0; j < pca.nComponents; ++j) {
            w.integer(j + 1);
            for (double x :
                 {pca.eigenvalues[std::size_t(j)], pca.percent(j), pca.cumulativePercent(j)}) {
                w.put(sep);
                w.scientific(x);
            }
            w.put('\n');
        }
    });
}

void WritePcaScores(const std::string& path, const Morphospace& m) {
    WriteCsvFile(path, [&](TTextWriter& w, char sep) {
        const int c = m.nComponents();
        ComponentHeader(w, sep, "label", c);
        for (int r = 0; r < m.nOTUs(); ++r)
            ScoreLine(w, sep, m.otuLabels[std::size_t(r)],
                      m.pca.scores.data() + std::size_t(r) * std::size_t(c), c);
        for (int h = 0; h < m.nHTUs; ++h)
            ScoreLine(w, sep, Morphospace::htuLabel(h),
                      m.htuScores.data() + std::size_t(h) * std::size_t(c), c);
    });
}

void WritePcaLoadings(const std::string& path, const Morphospace& m) {
    WriteCsvFile(path, [&](TTextWriter& w, char sep) {
        const int c = m.nComponents();
        ComponentHeader(w, sep, "variable", c);
        for (int v = 0; v < m.pca.nVars; ++v) {
            w.integer(v / m.nDims + 1);
            w.put(kAxisNames[v % m.nDims]);
            for (int j = 0; j < c; ++j) {
                w.put(sep);
                w.scientific(m.pca.loading(v, j));
            }
            w.put('\n');
        }
    });
}
