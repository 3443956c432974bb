#include "io/VnxLandmarks.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "io/CoordLines.h"
#include "io/VnxMatrixReader.h"

#include <functional>

namespace {

using SpecimenSink = std::function<void(std::unique_ptr<TSpecimen>)>;

std::unique_ptr<TSpecimen> RowSpecimen(const TVnxMatrixText& m, int p, int nLM) {
    const std::string hint =
        std::string("Bad decimal character in coordinates? should be:") + DecimalChar();
    auto specimen = std::make_unique<TSpecimen>(nLM, m.nDims);
    for (int i = 1; i <= nLM; ++i)
        for (int d = 1; d <= m.nDims; ++d)
            specimen->putXY3(i, d, ToFloat(m.value(p, (i - 1) * m.nDims + d), hint));
    std::string id;
    if (m.rowLabels && size_t(p) <= m.rowLabels->size()) id = (*m.rowLabels)[size_t(p - 1)];
    if (id.empty()) id = RowPlaceLabel(p);
    specimen->setImageFn(id.find('.') != std::string::npos ? id : std::string());
    specimen->setID(std::move(id));
    specimen->MinMax();
    specimen->setScale(0);
    return specimen;
}

// Reads the matrix and hands each of the first `maxRows` rows over as a specimen.
int ReadRows(TextReader& f, int maxRows, const SpecimenSink& sink) {
    TVnxMatrixText m = ReadVnxMatrix(f);
    m.colLabels.reset();
    int nRows = std::min(m.nRows, maxRows);
    if (m.missing) throw ElmkException("No misssing values permitted");
    if (m.nDims != 2 && m.nDims != 3)
        throw ElmkException(
            Format("Error: DIM=%d, landmarks must have 2 or 3 dimensions", m.nDims));
    if (m.nCols % m.nDims != 0)
        throw ElmkException("Error: number of columns not a multple of dimensions");
    int nLM = m.nCols / m.nDims;
    if (nLM < 3) throw ElmkException("Error: cannot use < 3 landmarks");
    for (int p = 1; p <= nRows; ++p) {
        if (p % 200 == 0) ProcessMessages();
        sink(RowSpecimen(m, p, nLM));
    }
    return nRows;
}

} // namespace

std::string RowPlaceLabel(int p) {
    return "Spec" + std::to_string(p);
}

bool ReadVnxLandmarks(TextReader& f, std::unique_ptr<TdataList>& list) {
    if (!list) list = std::make_unique<TdataList>();
    list->setAnyImages(false);
    TdataList& l = *list;
    ReadRows(f, INT32_MAX, [&](std::unique_ptr<TSpecimen> specimen) {
        TSpecimen& s = l.Add(std::move(specimen));
        s.Centroids();
        s.MinMax();
    });
    return true;
}

bool ReadVnxLandmarks(TextReader& f, std::unique_ptr<TSpecimen>& specimen) {
    specimen.reset();
    std::unique_ptr<TSpecimen> first;
    ReadRows(f, 1, [&](std::unique_ptr<TSpecimen> specimen) {
        specimen->Centroids();
        specimen->MinMax();
        first = std::move(specimen);
    });
    specimen = std::move(first);
    return specimen != nullptr;
}
