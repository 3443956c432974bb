/*
 * Writes the workspace's matrices, trees, specimens and statistics to files the user names. A
 * command returns false without writing when the result it needs is absent; otherwise it hands the
 * data to a writer and reports the file afterwards. Tables take their names from the workspace's
 * table-name methods, and those names must agree with the matrix in count and order. Big or
 * combined matrices are passed as row sources that compute or look up a row on demand.
 */
#include "core/LabelledRows.h"
#include "core/MatrixFile.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "io/ConsensusWriters.h"
#include "io/SpecimenWriters.h"
#include "session/Workspace.h"
#include "tree/AdditiveFit.h"
#include "tree/CoeffRows.h"
#include "tree/CovarianceRows.h"
#include "tree/TreeExport.h"

#include <algorithm>

namespace {
// The report line of a file written: "Saving <what> to file: <path>".
void Logged(const AddProc& report, const char* what, const std::string& path) {
    report(std::string("Saving ") + what + " to file: " + path);
}

// The column names of the CSV tables of scores: those of the weight matrix ("1X", ..., "UniY").
std::vector<std::string> ScoreColumns(const Tmatrix* weights, int nCols) {
    // No names at all are given when the label count differs from the column count, so a label
    // cannot end up over the wrong column.
    if (!weights || !weights->ColLabs() || int(weights->ColLabs()->size()) != nCols) return {};
    return *weights->ColLabs();
}

std::vector<std::string> HtuLabels(int count) {
    std::vector<std::string> labels;
    for (int h = 1; h <= count; ++h)
        labels.push_back(HtuLabel(h));
    return labels;
}
// "Weight matrix - Arbolin": the rows of the OTUs, then those of the HTUs (as far as their
// columns go), read from the two matrices rather than copied into a third.
class TStackedWeights final : public TMatrixRows {
public:
    // Only references are kept: both matrices and the label list must outlive this object.
    TStackedWeights(const Tmatrix& otus, const Tmatrix& htus, const TStringList& rowLabels)
        : otus_(otus), htus_(htus), rowLabels_(rowLabels) {}
    std::string comment() const override { return "Weight matrix - Arbolin"; }
    Tkind kind() const override { return Tkind::Rectangular; }
    int nRows() const override { return otus_.nRows() + htus_.nRows(); }
    int nCols() const override { return otus_.nCols(); }
    const TStringList* RowLabs() const override { return &rowLabels_; }
    const TStringList* ColLabs() const override { return otus_.ColLabs(); }
    // Rows are numbered from 1, and count must not exceed the columns of the OTU matrix, because
    // an OTU row is copied without a check.
    void row(int i, int count, double* values) const override {
        if (i <= otus_.nRows()) {
            std::copy_n(otus_.row(i), count, values);
            return;
        }
        // With 5 OTUs, row 7 is row 2 of the HTU matrix.
        const int k = i - otus_.nRows();
        // The HTU matrix may be narrower: with count 8 and 6 HTU columns, 6 values are copied and
        // the last 2 are set to 0.
        const int from = std::min(count, htus_.nCols());
        std::copy_n(htus_.row(k), from, values);
        std::fill(values + from, values + count, 0.0);
    }

private:
    const Tmatrix& otus_;
    const Tmatrix& htus_;
    const TStringList& rowLabels_;
};
} // namespace

bool Workspace::saveWeightMatrix(const std::string& path) {
    if (!WeightMatrix || !HTUWeightMatrix) return false;
    const int n = WeightMatrix->nRows();
    const int h = HTUWeightMatrix->nRows();
    TStringList rows;
    rows.reserve(size_t(n + h));
    // These labels keep the blanks of their file and are empty where a label is lacking, unlike
    // the trimmed names with fallbacks that allTableNames gives below. The list needs one entry
    // per row, OTUs first, to match the stacked matrix.
    for (int i = 0; i < n; ++i)
        rows.push_back(OTULabels && size_t(i) < OTULabels->size() ? (*OTULabels)[size_t(i)]
                                                                  : std::string());
    for (int k = 1; k <= h; ++k)
        rows.push_back(Format("h%d", k));
    const TStackedWeights values(*WeightMatrix, *HTUWeightMatrix, rows);
    // The stacked matrix has the column count of WeightMatrix, so its score names fit whenever
    // that matrix carries a full set of labels.
    WriteLabelledTable(path, values,
                       allTableNames(h, ScoreColumns(WeightMatrix.get(), values.nCols())));
    Logged(Report, "weight matrix (OTUs and HTUs)", path);
    return true;
}

bool Workspace::saveUniformMatrix(const std::string& path) {
    if (!hasUniformScores()) return false; // made by the Consensus that made WeightMatrix
    const int n = WeightMatrix->nRows();
    Tmatrix u("Uniform - Arbolin", Tkind::Rectangular, n, 2);
    for (int i = 1; i <= n; ++i) {
        // The uniform scores are the last two weight columns: with nWeightCols at 10, columns 9
        // and 10 become UniX and UniY.
        u.Putij(i, 1, WeightMatrix->Getij(i, nWeightCols - 1));
        u.Putij(i, 2, WeightMatrix->Getij(i, nWeightCols));
    }
    WriteLabelledTable(path, u, otuTableNames({"UniX", "UniY"}));
    Logged(Report, "uniform component", path);
    return true;
}

bool Workspace::saveOtuWeightMatrix(const std::string& path) {
    if (!WeightMatrix) return false;
    WriteLabelledTable(path, *WeightMatrix, otuTableNames({}));
    Logged(Report, "OTU weight matrix", path);
    return true;
}
bool Workspace::saveHtuWeightMatrix(const std::string& path) {
    if (!HTUWeightMatrix) return false;
    const Tmatrix& m = *HTUWeightMatrix;
    // The names are borrowed from the OTU matrix and are dropped if the HTU matrix has a different
    // number of columns.
    WriteLabelledTable(path, m,
                       htuTableNames(m.nRows(), ScoreColumns(WeightMatrix.get(), m.nCols())));
    Logged(Report, "HTU weight matrix", path);
    return true;
}
bool Workspace::saveCoeffMatrix(const std::string& path) {
    // A fit may exist without coefficients, so both are tested before the dereference.
    if (!AdditiveFit || !AdditiveFit->Coefficients) return false;
    const TCoeffRows& rows = *AdditiveFit->Coefficients;
    // A row belongs to an HTU and a column to an OTU, hence the OTU names across the top.
    WriteLabelledTable(path, rows, htuTableNames(rows.nRows(), otuRowNames()));
    Logged(Report, "OTU to HTU coefficient matrix", path);
    return true;
}
// Written row by row from the tree's descriptors: the matrix is never held in memory.
bool Workspace::saveCovariance(TCovariance which, const std::string& path) {
    if (!AdditiveTree.hasCovariances()) return false;
    const TCovarianceRows rows(AdditiveTree, which);
    // Two of the three matrices have OTUs as columns; only HTUxHTU has HTUs on both sides.
    const std::vector<std::string> columns =
        which == TCovariance::HTUxHTU ? HtuLabels(rows.nCols()) : otuRowNames();
    TTableNames names =
        which == TCovariance::OTU ? otuTableNames(columns) : htuTableNames(rows.nRows(), columns);
    // Column names that do not fit in number are dropped alone, and the table keeps its row names.
    if (names.columns.size() != size_t(rows.nCols())) names.columns.clear();
    // Row names that do not fit discard everything, column names and node numbers included, since
    // the nodes run parallel to the rows.
    if (names.rows.size() != size_t(rows.nRows())) names = {};
    WriteLabelledTable(path, rows, std::move(names));
    return true;
}

bool Workspace::saveCovOTU(const std::string& path) {
    // saveCovariance writes but does not report, so that each of its three callers can log its own
    // description.
    if (!saveCovariance(TCovariance::OTU, path)) return false;
    Logged(Report, "phylogenetic OTU covariance matrix", path);
    return true;
}
bool Workspace::saveCovHTUxOTU(const std::string& path) {
    if (!saveCovariance(TCovariance::HTUxOTU, path)) return false;
    Logged(Report, "phylogenetic HTUxOTU covariance matrix", path);
    return true;
}
bool Workspace::saveCovHTUxHTU(const std::string& path) {
    if (!saveCovariance(TCovariance::HTUxHTU, path)) return false;
    Logged(Report, "phylogenetic HTUxHTU covariance matrix", path);
    return true;
}

bool Workspace::saveHtuEstimates(const std::string& path) {
    if (!HTUList) return false;
    SaveSpecimens(path, *HTUList);
    Logged(Report, "estimates of HTUs", path);
    return true;
}

bool Workspace::saveConnectionGraph(const std::string& path) {
    // A fit without edges has no graph to write and counts as no result.
    if (!AdditiveFit || AdditiveFit->edges.EdgeCount == 0) return false;
    // Report is handed to the writer and nothing is logged here, unlike in most of the commands
    // above. The folder is remembered only once the writer has returned.
    SaveConnectionGraph(path, *AdditiveFit, {OTULabels.get(), TranslateLabels.get()}, Report);
    rememberFolder(path);
    return true;
}

bool Workspace::saveContrasts(const std::string& path) {
    if (!AdditiveFit || AdditiveFit->edges.EdgeCount == 0) return false;
    // The extension is compared in upper case, so ".csv" matches too. A CSV path without stored
    // contrasts takes the other branch, to SaveContrasts.
    if (UpperExt(path) == ".CSV" && AdditiveFit->Contrasts) {
        const TContrasts& k = *AdditiveFit->Contrasts; // one column per HTU's contrast
        // The table has OTUs as rows and HTUs as columns, the reverse of the coefficient matrix.
        WriteLabelledTable(path, k, otuTableNames(HtuLabels(k.nCols())));
        Logged(Report, "coefficients for standardized contrasts", path);
    } else
        SaveContrasts(path, *AdditiveFit, {OTULabels.get(), TranslateLabels.get()}, Report);
    rememberFolder(path);
    return true;
}

bool Workspace::saveTreeMatrix(const std::string& path) {
    if (!hasAdditiveTree()) return false;
    SaveVarnexTree(path, AdditiveTree, {OTULabels.get(), TranslateLabels.get()});
    Logged(Report, "tree", path);
    return true;
}

bool Workspace::saveConsensus(const std::string& path) {
    // AlignedList is required although only the reference specimen is written: the consensus is
    // saved only while its aligned specimens are there.
    if (!RefSpecimen || !AlignedList) return false;
    WriteConsensusFile(path, *RefSpecimen, nLM, DataFileName);
    Logged(Report, "consensus", path);
    return true;
}

bool Workspace::saveAligned(const std::string& path) {
    if (!AlignedList) return false;
    WriteAlignedSpecimens(path, *AlignedList, nLM);
    Logged(Report, "aligned specimens", path);
    return true;
}

bool Workspace::saveHtuVariance(const std::string& path) {
    // This and the next two commands write different parts of the same Statistics object, so they
    // become available and unavailable together.
    if (!Statistics) return false;
    WriteHtuVariance(path, *Statistics);
    Logged(Report, "variances of the HTU estimates", path);
    return true;
}

bool Workspace::saveBranches(const std::string& path) {
    if (!Statistics) return false;
    WriteBranches(path, *Statistics);
    Logged(Report, "shape change per branch", path);
    return true;
}

bool Workspace::saveRateMatrix(const std::string& path) {
    if (!Statistics) return false;
    WriteRateMatrix(path, *Statistics);
    Logged(Report, "evolutionary rate matrix", path);
    return true;
}

bool Workspace::saveSignal(const std::string& path) {
    if (!Signal) return false;
    WriteSignal(path, *Signal);
    Logged(Report, "phylogenetic signal", path);
    return true;
}
