#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextReader.h"
#include "io/CoordLines.h"
#include "io/FileMessages.h"
#include "io/LinkMatrixReader.h"
#include "io/Loaders.h"
#include "session/Workspace.h"
#include "tree/HTUTips.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"

#include <filesystem>
#include <vector>

namespace {
std::string FolderOf(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

// Runs one reading step; an error that does not name the file yet gets its name in front.
template <class Read> auto NamingFile(const std::string& path, Read read) {
    try {
        return read();
    } catch (const DecimalCharQuestion& e) {
        throw DecimalCharQuestion(NamedMessage(path, e.what()));
    } catch (const ElmkException& e) {
        throw ElmkException(NamedMessage(path, e.what()));
    }
}

// Runs `body`; when it raises, runs `refuse` first and lets the error travel on.
template <class Body, class Refuse> void RefusingOnError(Body body, Refuse refuse) {
    try {
        body();
    } catch (...) {
        refuse();
        throw;
    }
}
} // namespace

void Workspace::rememberFolder(const std::string& path) {
    LastFolder = FolderOf(path);
}

void Workspace::unmet(const std::string& precondition) {
    reportError(precondition);
    if (LmkErrorBox) LmkErrorBox(precondition);
}

void Workspace::refuseData() {
    DataList.reset();
    OTULabels.reset();
    nLM = nSpecimens = nOTUs = 0;
    DataFileName.clear();
    DataLabel = SelectDataText;
    InputCaption = "Input";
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
    LinkMatrix.reset();
    AlignToRef = false;
    // Everything the labels showed of the old data is gone; an additive tree stays.
    refuseData();
    RefOriginal.reset();
    ReferenceLabel.clear();
    if (!LinkLabel.empty()) LinkLabel = Format("%d links", nLinks);
    if (!hasAdditiveTree()) {
        nTreeOTUs = 0;
        TreeLabel = SelectTreeText;
    }
}

void Workspace::openData(const std::string& path) {
    rememberFolder(path);
    Report("@H......... Data File .........");
    Report("Data file: " + path);
    TLoadedData d;
    RefusingOnError(
        [&] {
            d = NamingFile(path, [&] { return LoadDataFile(path); });
            if (!d.ok) throw ElmkException(d.message);
        },
        [this] { refuseData(); });
    if (d.nSpecimens <= 1 || d.nLM <= 2) {
        refuseData();
        unmet(d.nSpecimens <= 1 ? "Need at least two specimens" : "Need at least three landmarks");
        return;
    }
    DataFileName = path;
    DataLabel = FileNamePart(path);
    DataList = std::move(d.DataList);
    OTULabels = std::move(d.OTULabels);
    nLM = d.nLM;
    nSpecimens = d.nSpecimens;
    nOTUs = nSpecimens;
    Report(Format("There are %d specimens", nSpecimens));
    InputCaption = Format("Input: n=%d, p= %d", nSpecimens, nLM);
    if (additiveTreeByName_) matchAdditiveTreeAgain();
    Report(" ");
    Commands.apply(SessionEvent::DataRead, Facts());
}

void Workspace::refuseReference() {
    RefSpecimen.reset();
    RefOriginal.reset();
    referenceAsRead_.reset();
    RefFileName.clear();
    RefImagePath.clear();
    RefHasImage = false;
    AlignToRef = false;
    ReferenceLabel.clear();
}

void Workspace::beginOpenReference() {
    refuseReference();
    Commands.apply(SessionEvent::OpenReferenceChosen, Facts());
}

void Workspace::openReference(const std::string& path) {
    rememberFolder(path);
    Report("@HReference file: " + path);
    TLoadedReference r;
    RefusingOnError(
        [&] {
            r = NamingFile(path, [&] { return LoadReferenceFile(path); });
            if (!r.ok) throw ElmkException(r.message);
        },
        [this] { refuseReference(); });
    RefFileName = path;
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
    additiveTreeByName_ = false;
    freeFitResults();
    nHTUs = 0;
}

void Workspace::refuseTree() {
    freeTreeResults();
    TranslateLabels.reset();
    nTreeOTUs = nHTUs = 0;
    TreeFileName.clear();
    TreeLabel = SelectTreeText;
}

void Workspace::beginOpenUltrametricTree() {
    freeTreeResults();
    nTreeOTUs = 0;
    TreeLabel = SelectTreeText;
    Commands.apply(SessionEvent::OpenUltrametricChosen, Facts());
}

TTreeMatchInput Workspace::treeMatchInput(const TreeRequest& request) const {
    return {nOTUs > 0 ? OTULabels.get() : nullptr, request, AskYesNo, Report};
}

// An ultrametric tree from a Nexus or Newick file, as a type-5 tree matrix.
bool Workspace::openUltrametricTreeFile(const std::string& path, const TreeRequest& request) {
    TMatchedTree t = ReadMatchedTree(path, treeMatchInput(request));
    if (!t.top) return false;
    TAdditiveTree tree;
    tree.TreeRoot = std::move(t.top);
    CollectTreeDescriptors(tree);
    TreeMx = UltrametricTreeMatrix(tree);
    if (t.labels && int(t.labels->size()) == TreeMx->nOTUs())
        TreeMx->RowLabel() = std::move(t.labels);
    return true;
}

void Workspace::openUltrametricTree(const std::string& path, const TreeRequest& request) {
    rememberFolder(path);
    Report("@H...... new ultrametric tree ..........");
    Report("File name: " + path);
    RefusingOnError(
        [&] {
            const bool read = NamingFile(path, [&] {
                if (UpperExt(path) != ".VNX") return openUltrametricTreeFile(path, request);
                if (!OpenTreeMatrixFile(path, nOTUs, TreeMx)) return false;
                MatchTreeMatrix(*TreeMx, nOTUs > 0 ? OTULabels.get() : nullptr, Report);
                return true;
            });
            if (!read) throw ElmkException(NamedMessage(path, "no tree found"));
            nTreeOTUs = TreeMx->nOTUs();
            if (nOTUs > 0 && nTreeOTUs != nOTUs)
                throw ElmkException(
                    Format("Number of OTUs in tree (%d) not the same as in the data (%d)",
                           nTreeOTUs, nOTUs));
        },
        [this] { refuseTree(); });
    if (nTreeOTUs < 2) {
        refuseTree();
        unmet("Need at least two specimens");
        return;
    }
    TreeFileName = path;
    TreeLabel = FileNamePart(path);
    Report(Format("Tree is based on %d specimens", nTreeOTUs));
    Report(" ");
    Commands.apply(SessionEvent::UltrametricRead, Facts());
}

void Workspace::beginOpenAdditiveTree() {
    TranslateLabels.reset();
    hadAdditiveTree_ = hasAdditiveTree();
    freeTreeResults();
    nTreeOTUs = nHTUs = 0;
    TreeLabel = SelectTreeText;
    Commands.apply(SessionEvent::OpenAdditiveChosen, Facts());
}

void Workspace::openAdditiveTree(const std::string& path, const TreeRequest& request) {
    rememberFolder(path);
    Report("");
    if (hadAdditiveTree_) Report("@H...... new additive tree ..........");
    Report("Nexus file name: " + path);
    // The reader's report lines (matching, descriptors, covariances) describe the tree as read:
    // they go to the report only when the tree is kept.
    std::vector<std::string> readerLines;
    const AddProc holdLine = [&readerLines](const std::string& l) { readerLines.push_back(l); };
    RefusingOnError(
        [&] {
            TMatchedTree t = NamingFile(path, [&] {
                TTreeMatchInput in = treeMatchInput(request);
                in.report = holdLine;
                return ReadMatchedTree(path, in);
            });
            TranslateLabels = std::move(t.labels);
            if (!t.top) throw ElmkException(NamedMessage(path, "no tree found"));
            AdditiveTree.TreeRoot = std::move(t.top);
            NamingFile(path, [&] {
                ComputeTreeDescriptors(AdditiveTree, holdLine, Options.DetailedListing);
                return true;
            });
            additiveTreeByName_ = t.byName;
            nTreeOTUs = AdditiveTree.nTreeOTUs;
            if (nOTUs > 0 && nTreeOTUs != nOTUs)
                throw ElmkException(
                    Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                           nTreeOTUs, nOTUs));
            if (nTreeOTUs >= 2 && TranslateLabels && nOTUs > 0 &&
                int(TranslateLabels->size()) != nOTUs)
                throw ElmkException(
                    Format("Number of OTUs from translate (%d) not the same as in the tree (%d)",
                           int(TranslateLabels->size()), nOTUs));
        },
        [this] { refuseTree(); });
    if (nTreeOTUs < 2) {
        refuseTree();
        unmet("Need at least two OTUs");
        return;
    }
    for (const std::string& line : readerLines)
        Report(line);
    nHTUs = AdditiveTree.nHTUs();
    TreeFileName = path;
    TreeLabel = FileNamePart(path);
    Report(Format("Nexus tree is based on %d specimens (OTUs)", nTreeOTUs));
    Report(Format("There are %d internal nodes (HTUs)", nHTUs));
    reportHTUTips();
    Report(" ");
    Commands.apply(SessionEvent::AdditiveRead, Facts());
}

// The tips below each node, named by the specimens (or the TRANSLATE table) when they have names.
void Workspace::reportHTUTips() {
    const auto name = [this](int k) {
        return TranslateLabels && k >= 1 && size_t(k) <= TranslateLabels->size()
                   ? (*TranslateLabels)[size_t(k - 1)]
                   : std::string();
    };
    for (const std::string& line : HTUTipLines(AdditiveTree, name))
        Report(line);
}

// New data keep an additive tree; one matched by name is matched to them again, so that OTU k
// is still specimen k. A tree that does not match the new data is closed.
void Workspace::matchAdditiveTreeAgain() {
    Report("The additive tree is matched to the new data.");
    try {
        MatchTreeAgain(*AdditiveTree.TreeRoot, *OTULabels, TranslateLabels, Report);
        ComputeTreeDescriptors(AdditiveTree, Report, Options.DetailedListing);
        nTreeOTUs = AdditiveTree.nTreeOTUs;
        nHTUs = AdditiveTree.nHTUs();
        reportHTUTips();
    } catch (const ElmkException& e) {
        refuseTree();
        const std::string message = std::string("The additive tree was closed: ") + e.what();
        Report(message);
        if (LmkErrorBox) LmkErrorBox(message);
    }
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
    // Configurations that do not fit the data and the tree are not kept.
    RefusingOnError(
        [&] {
            TLoadedSpecimens s = NamingFile(path, [&] { return LoadSpecimenFile(path); });
            if (!s.ok) throw ElmkException(s.message);
            if (s.nLM != nLM)
                throw ElmkException(Format(
                    "Number of landmarks in HTUs (%d)\ndoes not match data (%d)", s.nLM, nLM));
            if (s.nSpecimens != nHTUs)
                throw ElmkException(
                    Format("Number of HTUs (%d) does not match\nnumber of internal nodes (%d)",
                           s.nSpecimens, nHTUs));
            HTUImages = std::move(s.list);
        },
        [this] { HTUImages.reset(); });
}

void Workspace::clearHtuImages() {
    HTUImages.reset();
    HTUImagesLoaded = false;
    HTUImageFolder.clear();
    Commands.apply(SessionEvent::HtuImagesRead, Facts());
}

void Workspace::openLinks(const std::string& path) {
    if (path.empty()) {
        nLinks = 0;
        LinkMatrix.reset();
    } else {
        rememberFolder(path);
        RefusingOnError(
            [&] {
                NamingFile(path, [&] {
                    TextReader f(path);
                    ReadLinkMatrix(f, LinkMatrix, "Links", 2);
                });
            },
            [this] {
                LinkMatrix.reset();
                nLinks = 0;
                LinkLabel = Format("%d links", nLinks);
            });
        LinkFileName = path;
        nLinks = LinkMatrix ? LinkMatrix->nRows() : 0;
        Report(Format("Links read from file: %s", path));
        Report(Format("  %d links read", nLinks));
    }
    LinkLabel = Format("%d links", nLinks);
}
