#include "core/MatrixFile.h"
#include "core/NumberFormat.h"
#include "io/ConsensusWriters.h"
#include "io/SpecimenWriters.h"
#include "session/Workspace.h"
#include "tree/AdditiveFit.h"
#include "tree/CovarianceRows.h"
#include "tree/TreeExport.h"

namespace {
bool SaveMatrix(const std::unique_ptr<Tmatrix>& m, const std::string& path) {
    if (!m) return false;
    m->save(path);
    return true;
}

// Written row by row from the tree's descriptors: the matrix is never held in memory.
bool SaveCovariance(const TAdditiveTree& tree, TCovariance which, const std::string& path) {
    if (!tree.hasCovariances()) return false;
    WriteMatrixFile(path, TCovarianceRows(tree, which));
    return true;
}
} // namespace

bool Workspace::saveWeightMatrix(const std::string& path) {
    if (!WeightMatrix || !HTUWeightMatrix) return false;
    const int n = WeightMatrix->nRows();
    const int h = HTUWeightMatrix->nRows();
    const int cols = WeightMatrix->nCols();
    Tmatrix all("Weight matrix - Arbolin", Tkind::Rectangular, n + h, cols);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= cols; ++j)
            all.at(i, j) = WeightMatrix->at(i, j);
    const int htuCols = std::min(cols, HTUWeightMatrix->nCols());
    for (int k = 1; k <= h; ++k)
        for (int j = 1; j <= htuCols; ++j)
            all.at(n + k, j) = HTUWeightMatrix->Getij(k, j);
    auto rows = std::make_unique<TStringList>();
    for (int i = 0; i < n; ++i)
        rows->push_back(OTULabels && size_t(i) < OTULabels->size() ? (*OTULabels)[size_t(i)]
                                                                   : std::string());
    for (int k = 1; k <= h; ++k)
        rows->push_back(Format("h%d", k));
    all.RowLabs() = std::move(rows);
    if (WeightMatrix->ColLabs())
        all.ColLabs() = std::make_unique<TStringList>(*WeightMatrix->ColLabs());
    all.save(path);
    return true;
}

bool Workspace::saveUniformMatrix(const std::string& path) {
    // The menu's current setting may have changed since the scores were made.
    if (!WeightMatrix || WeightUniformMethod == UniformMethodKind::None || nWeightCols < 2)
        return false;
    const int n = WeightMatrix->nRows();
    Tmatrix u("Uniform - Arbolin", Tkind::Rectangular, n, 2);
    for (int i = 1; i <= n; ++i) {
        u.Putij(i, 1, WeightMatrix->Getij(i, nWeightCols - 1));
        u.Putij(i, 2, WeightMatrix->Getij(i, nWeightCols));
    }
    u.save(path);
    return true;
}

bool Workspace::saveOtuWeightMatrix(const std::string& path) {
    return SaveMatrix(WeightMatrix, path);
}
bool Workspace::saveHtuWeightMatrix(const std::string& path) {
    return SaveMatrix(HTUWeightMatrix, path);
}
bool Workspace::saveCoeffMatrix(const std::string& path) {
    if (!AdditiveFit || !AdditiveFit->Coefficients) return false;
    WriteMatrixFile(path, *AdditiveFit->Coefficients);
    return true;
}
bool Workspace::saveCovOTU(const std::string& path) {
    return SaveCovariance(AdditiveTree, TCovariance::OTU, path);
}
bool Workspace::saveCovHTUxOTU(const std::string& path) {
    return SaveCovariance(AdditiveTree, TCovariance::HTUxOTU, path);
}
bool Workspace::saveCovHTUxHTU(const std::string& path) {
    return SaveCovariance(AdditiveTree, TCovariance::HTUxHTU, path);
}

bool Workspace::saveHtuEstimates(const std::string& path) {
    if (!HTUList) return false;
    SaveSpecimens(path, *HTUList);
    return true;
}

bool Workspace::saveConnectionGraph(const std::string& path) {
    if (!AdditiveFit || AdditiveFit->edges.EdgeCount == 0) return false;
    SaveConnectionGraph(path, *AdditiveFit, {OTULabels.get(), TranslateLabels.get()}, Report);
    rememberFolder(path);
    return true;
}

bool Workspace::saveContrasts(const std::string& path) {
    if (!AdditiveFit || AdditiveFit->edges.EdgeCount == 0) return false;
    SaveContrasts(path, *AdditiveFit, {OTULabels.get(), TranslateLabels.get()}, Report);
    rememberFolder(path);
    return true;
}

bool Workspace::saveTreeMatrix(const std::string& path) {
    if (!hasAdditiveTree()) return false;
    SaveVarnexTree(path, AdditiveTree, {OTULabels.get(), TranslateLabels.get()});
    return true;
}

bool Workspace::saveConsensus(const std::string& path) {
    if (!RefSpecimen || !AlignedList) return false;
    WriteConsensusFile(path, *RefSpecimen, nLM, DataFileName);
    return true;
}

bool Workspace::saveAligned(const std::string& path) {
    if (!AlignedList) return false;
    WriteAlignedSpecimens(path, *AlignedList, nLM);
    return true;
}
