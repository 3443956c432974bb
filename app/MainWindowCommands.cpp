/*
 * Carries out the file and analysis commands by asking for a path and handing it to the workspace.
 * Most open commands run a begin step, refresh the window, ask for the file and then load it. The
 * save commands first test that the object exists and return silently if it does not. askOpen and
 * the two connection graph saves record the chosen folder in Files/Directory. Exceptions are not
 * caught here; run does that for the command it is given.
 */
#include "app/FileDialogs.h"
#include "app/IniFile.h"
#include "app/MainWindow.h"
#include "app/ShellHelpers.h"
#include "session/Workspace.h"

#include <QDir>

namespace {
// Shown text and pattern alternate, separated by '|', so these four parts offer two file types.
// The save requests below give as many type letters as their filter has types, such as NM with
// VnxMFilter and NMC with VnxMCsvFilter; keep the two in step.
const char* const DataFilter = "LMK files (*.LMK)|*.LMK|VNX files (*.VNX)|*.VNX";
const char* const VnxFilter = "VNX files (*.VNX)|*.VNX";
const char* const VnxMFilter = "VNX files (*.VNX)|*.VNX|MATLAB files (*.M)|*.M";
const char* const VnxMCsvFilter =
    "VNX files (*.VNX)|*.VNX|MATLAB files (*.M)|*.M|CSV files (*.CSV)|*.CSV";
const char* const LmkVnxFilter = "LMK files (*.LMK)|*.LMK|VNX files (*.VNX)|*.VNX";

std::string Std(const QString& s) {
    return s.toStdString();
}
} // namespace

// ---- dialogs and the remembered folder

QString TArbolinF::askOpen(const QString& title, const QString& filter, bool stripFolder,
                           const QString& defaultExt) {
    QString folder = ini_->ReadString("Files", "Directory", "");
    // rememberFolder stores the path with its separator; callers that pass true get it without.
    if (stripFolder) folder = StripTrailingBackslash(folder);
    // A remembered folder that has since been removed is dropped, and the dialog gets no start
    // folder.
    if (!folder.isEmpty() && !QDir(folder).exists()) folder.clear();
    const QString path = dialogs_->openFile(this, {title, filter, folder, defaultExt, {}});
    // Remembered as soon as a file is chosen, so the folder is kept even if reading the file fails
    // later.
    if (!path.isEmpty()) rememberFolder(path);
    return path;
}

void TArbolinF::rememberFolder(const QString& path) {
    ini_->WriteString("Files", "Directory", FolderWithSeparator(path));
}

QString TArbolinF::askSave(const TFileRequest& request) {
    return dialogs_->saveFile(this, request);
}

// A false result stands both for no file chosen and for a save that reported failure.
bool TArbolinF::saveWith(const TFileRequest& request, bool (Workspace::*save)(const std::string&)) {
    const QString path = askSave(request);
    if (path.isEmpty()) return false;
    // The member pointer lets one helper serve all the matrices. unique_ptr offers no ->*, hence
    // the get().
    return (ws_.get()->*save)(Std(path));
}

// ---- input commands

void TArbolinF::OpenDataMenuClick() {
    // Runs before the file dialog, and the refresh shows its effect while the dialog is open. When
    // no file is chosen, the workspace stays as this step left it.
    ws_->beginOpenData();
    refresh();
    const QString path = askOpen("Open data file", DataFilter, true);
    if (path.isEmpty()) return;
    ws_->openData(Std(path));
}

void TArbolinF::OpenRefMenuClick() {
    ws_->beginOpenReference();
    refresh();
    // False leaves the remembered folder's trailing separator in place, as for the HTU file; the
    // other input commands strip it.
    const QString path = askOpen("Open reference image file", DataFilter, false);
    if (path.isEmpty()) return;
    ws_->openReference(Std(path));
}

void TArbolinF::ClearRefMenuClick() {
    ws_->clearReference();
}

void TArbolinF::OpenUltrametricMenuClick() {
    ws_->beginOpenUltrametricTree();
    refresh();
    const QString path = askOpen("Open ultrametric matrix", VnxFilter, true);
    if (path.isEmpty()) return;
    ws_->openUltrametricTree(Std(path));
}

void TArbolinF::OpenAdditiveMenuClick() {
    ws_->beginOpenAdditiveTree();
    refresh();
    const QString path = askOpen("Open additive tree (nexus format)",
                                 "Nexus files (*.NEX)|*.NEX|Any file (*.*)|*.*", true);
    if (path.isEmpty()) return;
    ws_->openAdditiveTree(Std(path));
}

void TArbolinF::OpenHtuImagesMenuClick() {
    ws_->beginOpenHtuImages();
    refresh();
    const QString path = askOpen("Open HTU file", DataFilter, false);
    if (path.isEmpty()) return;
    ws_->openHtuImages(Std(path));
}

void TArbolinF::OpenLinkMenuClick() {
    // Has no begin step and no test for an empty path, so openLinks is also called when no file
    // was chosen.
    ws_->openLinks(Std(askOpen("Link file", VnxFilter, true, "VNX")));
}

// ---- analysis

void TArbolinF::ConsensusMenuClick() {
    ws_->consensus();
}

void TArbolinF::FitMenuClick() {
    ws_->fit();
}

// ---- saves

void TArbolinF::SaveWeightMatrixMenuClick() {
    // This file needs both matrices; the OTU and HTU commands below each ask for just their own.
    if (!ws_->WeightMatrix || !ws_->HTUWeightMatrix) return;
    saveWith({"Save Weight matrix", VnxMFilter, {}, ".VNX", "NM"}, &Workspace::saveWeightMatrix);
}

void TArbolinF::SaveUniformMenuClick() {
    // Tests the method recorded in the workspace, not the menu choice that setUniform puts into
    // ws_->Options.
    if (!ws_->WeightMatrix || ws_->WeightUniformMethod == UniformMethodKind::None) return;
    saveWith({"Save uniform matrix", VnxMFilter, {}, ".VNX", "NM"}, &Workspace::saveUniformMatrix);
}

void TArbolinF::SaveJustOTUsMenuClick() {
    if (!ws_->WeightMatrix) return;
    saveWith({"Save OTU weight matrix", VnxMFilter, {}, ".VNX", "NM"},
             &Workspace::saveOtuWeightMatrix);
}

void TArbolinF::SaveJustHTUsMenuClick() {
    if (!ws_->HTUWeightMatrix) return;
    saveWith({"Save HTU Weight matrix", VnxFilter, {}, ".VNX", "N"},
             &Workspace::saveHtuWeightMatrix);
}

void TArbolinF::SaveCoeffMatrixMenuClick() {
    if (!ws_->AdditiveFit) return;
    saveWith({"Save OTU to HTU weight matrix", VnxMFilter, {}, ".VNX", "NM"},
             &Workspace::saveCoeffMatrix);
}

void TArbolinF::SaveHtuEstimatesMenuClick() {
    if (!ws_->HTUList) return;
    saveWith({"Save HTUs", LmkVnxFilter, {}, ".LMK", "TN"}, &Workspace::saveHtuEstimates);
}

void TArbolinF::SaveCovOTUMenuClick() {
    // The three covariance saves share this one test and differ only in the title and the
    // Workspace method.
    if (!ws_->AdditiveTree.hasCovariances()) return;
    saveWith({"Save phylogenetic OTU cov. matrix", VnxMCsvFilter, {}, ".VNX", "NMC"},
             &Workspace::saveCovOTU);
}

void TArbolinF::SaveCovHTUxOTUMenuClick() {
    if (!ws_->AdditiveTree.hasCovariances()) return;
    saveWith({"Save phylogenetic HTUxOTU cov. mx.", VnxMCsvFilter, {}, ".VNX", "NMC"},
             &Workspace::saveCovHTUxOTU);
}

void TArbolinF::SaveCovHTUxHTUMenuClick() {
    if (!ws_->AdditiveTree.hasCovariances()) return;
    saveWith({"Save phylogenetic HTUxHTU cov. mx.", VnxMCsvFilter, {}, ".VNX", "NMC"},
             &Workspace::saveCovHTUxHTU);
}

void TArbolinF::ConnectionGraphMenuClick() {
    if (!ws_->Facts().connectionGraph) return;
    // Asks directly instead of through saveWith, because this command supplies the last folder and
    // remembers the new one.
    QString folder = ini_->ReadString("Files", "Directory", "");
    const QString path = askSave({"Save graph connections matrix", VnxFilter, folder, ".VNX", "N"});
    if (path.isEmpty()) return;
    // Stored before the save, so the folder is kept even if writing fails.
    rememberFolder(path);
    ws_->saveConnectionGraph(Std(path));
}

void TArbolinF::SaveContrastsMenuClick() {
    // Contrasts depend on the same fact as the connection graph, not on a test of their own.
    if (!ws_->Facts().connectionGraph) return;
    QString folder = ini_->ReadString("Files", "Directory", "");
    const QString path = askSave({"Save contrasts matrix", VnxMFilter, folder, ".VNX", "NM"});
    if (path.isEmpty()) return;
    rememberFolder(path);
    ws_->saveContrasts(Std(path));
}

void TArbolinF::VarnexTreeMenuClick() {
    // Needs only the additive tree itself, not its covariances.
    if (!ws_->hasAdditiveTree()) return;
    saveWith({"Save phylogenetic tree", VnxFilter, {}, ".VNX", "N"}, &Workspace::saveTreeMatrix);
}
