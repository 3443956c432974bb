/*
 * Exports the eigenvalues, scores and loadings of a morphospace as labelled CSV tables. Each
 * writer checks the extension, arranges its numbers row by row, has Table copy them into a matrix
 * and passes that on with row and column labels, which must follow the order of the values.
 */
#include "session/PcaFiles.h"

#include "core/ElmkException.h"
#include "core/LabelledRows.h"
#include "core/SafeFile.h"
#include "core/TableNames.h"
#include "session/Morphospace.h"

namespace {

// The extension is compared in capitals, so ".csv" and ".CSV" both pass.
void CheckCsv(const std::string& path) {
    if (UpperExt(path) != ".CSV") throw ElmkException("Invalid file type: " + UpperExt(path));
}

// rows x cols values, row-major, as a matrix.
Tmatrix Table(const char* comment, int rows, int cols, const double* values) {
    // The matrix counts from 1 and the array from 0: with 3 columns, element (2, 1) is values[3].
    // The array must hold rows x cols values.
    Tmatrix t(comment, Tkind::Rectangular, rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            t.at(i, j) = values[std::size_t(i - 1) * std::size_t(cols) + std::size_t(j - 1)];
    return t;
}

} // namespace

void WritePcaEigen(const std::string& path, const Morphospace& m) {
    CheckCsv(path);
    const ShapePca& pca = m.pca;
    std::vector<double> values;
    // Three values per component, in the order of the column labels below.
    for (int j = 0; j < pca.nComponents; ++j)
        values.insert(values.end(),
                      {pca.eigenvalues[std::size_t(j)], pca.percent(j), pca.cumulativePercent(j)});
    WriteLabelledTable(
        path, Table("PCA eigenvalues", pca.nComponents, 3, values.data()),
        {NumberedNames("PC", pca.nComponents), {"eigenvalue", "percent", "cumulative"}, {}});
}

void WritePcaScores(const std::string& path, const Morphospace& m) {
    CheckCsv(path);
    const int c = m.nComponents();
    std::vector<double> values = m.pca.scores;
    // Both score arrays are row-major with one column per component, so appending the HTUs adds
    // whole rows. Their labels are appended in the same order.
    values.insert(values.end(), m.htuScores.begin(), m.htuScores.end());
    std::vector<std::string> rows = m.otuLabels;
    for (int h = 0; h < m.nHTUs; ++h)
        rows.push_back(Morphospace::htuLabel(h));
    WriteLabelledTable(path, Table("PCA scores", m.nOTUs() + m.nHTUs, c, values.data()),
                       {std::move(rows), NumberedNames("PC", c), {}});
}

void WritePcaLoadings(const std::string& path, const Morphospace& m) {
    CheckCsv(path);
    const int c = m.nComponents();
    // The row labels come from nLM and nDims but the row count from nVars, so nVars must equal nLM
    // x nDims.
    WriteLabelledTable(path, Table("PCA loadings", m.pca.nVars, c, m.pca.loadings.data()),
                       {CoordColumnNames(m.nLM, m.nDims), NumberedNames("PC", c), {}});
}
