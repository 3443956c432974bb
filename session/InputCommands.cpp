#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextReader.h"
#include "io/LinkMatrixReader.h"
#include "io/Loaders.h"
#include "session/Workspace.h"
#include "tree/NexusReader.h"

#include <filesystem>

namespace {
std::string FolderOf(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}
} // namespace

void Workspace::rememberFolder(const std::string& path) {
    LastFolder = FolderOf(path);
}

void Workspace::beginOpenData() {
    if (DataList || AlignedList) {
        Report("@H......... New data .........");
        Report("Reinitialize storage for a new data file.");
        DataList.reset();
    }
    Commands.apply(SessionEvent::OpenDataChosen, Facts());
    ProcessMessages();
    OTULabels.reset();
    // Nothing of an earlier analysis is used with the new data: the reference goes (Consensus
    // will align to no reference), and so does everything Consensus and Fit made.
    RefSpecimen.reset();
    RefOriginal.reset();
    referenceAsRead_.reset();
    ReferenceLabel.clear();
    freeConsensusResults();
    TreeMx.reset();
    nLM = nOTUs = nLinks = 0;
    AlignToRef = false;
    DataLabel.clear();
    TreeLabel = "<--Select file";
}

void Workspace::openData(const std::string& path) {
    DataFileName = path;
    rememberFolder(path);
    DataLabel = FileNamePart(path);
    Report("@H......... Data File .........");
    Report("Data file: " + path);
    TLoadedData d = LoadDataFile(path);
    if (!d.ok) {
        DataLabel = "<--Select file";
        InputCaption = "Input";
        return;
    }
    DataList = std::move(d.DataList);
    OTULabels = std::move(d.OTULabels);
    nLM = d.nLM;
    nSpecimens = d.nSpecimens;
    nOTUs = nSpecimens;
    Report(Format("There are %d specimens", nSpecimens));
    if (nSpecimens <= 1) {
        if (LmkErrorBox) LmkErrorBox("Need at least two specimens");
    } else if (nLM <= 2) {
        if (LmkErrorBox) LmkErrorBox("Need at least three landmarks");
    } else {
        InputCaption = Format("Input: n=%d, p= %d", nSpecimens, nLM);
        Report(" ");
        Commands.apply(SessionEvent::DataRead, Facts());
    }
}

void Workspace::beginOpenReference() {
    RefSpecimen.reset();
    referenceAsRead_.reset();
    ReferenceLabel.clear();
    Commands.apply(SessionEvent::OpenReferenceChosen, Facts());
}

void Workspace::openReference(const std::string& path) {
    RefFileName = path;
    rememberFolder(path);
    Report("@HReference file: " + path);
    TLoadedReference r = LoadReferenceFile(path);
    if (!r.ok) return;
    RefSpecimen = std::move(r.RefSpecimen);
    nLM = r.nLM;
    RefHasImage = !RefSpecimen->ImageFn().empty();
    if (RefHasImage) RefImagePath = FolderOf(path) + RefSpecimen->ImageFn();
    ReferenceLabel = FileNamePart(path);
    AlignToRef = true;
    RefSpecimen->CopyTo(referenceAsRead_);
    RefOriginal = std::make_unique<TSpecimen>(nLM, 2);
    RefOriginal->Copy(*RefSpecimen);
    RefOriginal->Centroids();
    RefOriginal->SaveOrigScale();
    Commands.apply(SessionEvent::ReferenceRead, Facts());
}

void Workspace::clearReference() {
    RefSpecimen.reset();
    RefOriginal.reset();
    referenceAsRead_.reset();
    AlignToRef = false;
    ReferenceLabel.clear();
    // Consensus keeps the data as read, so it runs again on them; the specimens aligned to the
    // reference go with it.
    AlignedList.reset();
    Commands.apply(SessionEvent::ReferenceCleared, Facts());
}

void Workspace::freeTreeResults() {
    TreeMx.reset();
    AdditiveTree.Clear();
    freeFitResults();
    nHTUs = 0;
}

void Workspace::beginOpenUltrametricTree() {
    freeTreeResults();
    nTreeOTUs = 0;
    TreeLabel.clear();
    Commands.apply(SessionEvent::OpenUltrametricChosen, Facts());
}

void Workspace::openUltrametricTree(const std::string& path) {
    TreeFileName = path;
    rememberFolder(path);
    TreeLabel = FileNamePart(path);
    Report("@H...... new ultrametric tree ..........");
    Report("File name: " + path);
    if (!OpenTreeMatrixFile(path, nOTUs, TreeMx)) {
        TreeLabel = "<--select file";
        return;
    }
    nTreeOTUs = TreeMx->nOTUs();
    Report(Format("Tree is based on %d specimens", nTreeOTUs));
    if (nOTUs > 0 && nTreeOTUs != nOTUs)
        throw ElmkException(Format("Number of OTUs in tree (%d) not the same as in the data (%d)",
                                   nTreeOTUs, nOTUs));
    if (nTreeOTUs < 2) {
        if (LmkErrorBox) LmkErrorBox("Need at least two specimens");
        return;
    }
    Report(" ");
    Commands.apply(SessionEvent::UltrametricRead, Facts());
}

void Workspace::beginOpenAdditiveTree() {
    TranslateLabels.reset();
    hadAdditiveTree_ = hasAdditiveTree();
    freeTreeResults();
    TreeLabel.clear();
    Commands.apply(SessionEvent::OpenAdditiveChosen, Facts());
}

void Workspace::openAdditiveTree(const std::string& path) {
    TreeFileName = path;
    rememberFolder(path);
    TreeLabel = FileNamePart(path);
    Report("");
    if (hadAdditiveTree_) Report("@H...... new additive tree ..........");
    Report("Nexus file name: " + path);
    bool read = false;
    try {
        read = ReadNexusTree(path, AdditiveTree, TranslateLabels, Report, Options.DetailedListing);
    } catch (...) {
        // A file that fails leaves no tree and no names behind.
        AdditiveTree.Clear();
        TranslateLabels.reset();
        throw;
    }
    if (!read) {
        TreeLabel = "<--select file";
        return;
    }
    nTreeOTUs = AdditiveTree.nTreeOTUs;
    nHTUs = hasAdditiveTree() ? AdditiveTree.nHTUs() : 0;
    Report(Format("Nexus tree is based on %d specimens (OTUs)", nTreeOTUs));
    Report(Format("There are %d internal nodes (HTUs)", nHTUs));
    if (nOTUs > 0 && nTreeOTUs != nOTUs)
        throw ElmkException(Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                                   nTreeOTUs, nOTUs));
    if (nTreeOTUs < 2) {
        if (LmkErrorBox) LmkErrorBox("Need at least two OTUs");
        return;
    }
    if (TranslateLabels && nOTUs > 0 && int(TranslateLabels->size()) != nOTUs)
        throw ElmkException(
            Format("Number of OTUs from translate (%d) not the same as in the tree (%d)",
                   int(TranslateLabels->size()), nOTUs));
    Report(" ");
    Commands.apply(SessionEvent::AdditiveRead, Facts());
}

void Workspace::beginOpenHtuImages() {
    HTUImages.reset();
    Commands.apply(SessionEvent::HtuImagesRead, Facts());
}

void Workspace::openHtuImages(const std::string& path) {
    rememberFolder(path);
    Report("HTU file: " + path);
    struct Finish {
        Workspace& ws;
        std::string folder;
        ~Finish() {
            ws.HTUImagesLoaded = ws.HTUImages != nullptr;
            ws.HTUImageFolder = ws.HTUImagesLoaded ? folder : std::string();
            ws.Commands.apply(SessionEvent::HtuImagesRead, ws.Facts());
        }
    } finish{*this, FolderOf(path)};
    TLoadedSpecimens s = LoadSpecimenFile(path);
    if (!s.ok) return;
    HTUImages = std::move(s.list);
    if (s.nLM != nLM)
        throw ElmkException(
            Format("Number of landmarks in HTUs (%d)\ndoes not match data (%d)", s.nLM, nLM));
    if (s.nSpecimens != nHTUs)
        throw ElmkException(
            Format("Number of HTUs (%d) does not match\nnumber of internal nodes (%d)",
                   s.nSpecimens, nHTUs));
}

void Workspace::openLinks(const std::string& path) {
    if (path.empty()) {
        nLinks = 0;
        LinkMatrix.reset();
    } else {
        LinkFileName = path;
        rememberFolder(path);
        TextReader f(path);
        ReadLinkMatrix(f, LinkMatrix, "Links", 2);
        nLinks = LinkMatrix ? LinkMatrix->nRows() : 0;
        Report(Format("Links read from file: %s", path));
        Report(Format("  %d links read", nLinks));
    }
    LinkLabel = Format("%d links", nLinks);
}
