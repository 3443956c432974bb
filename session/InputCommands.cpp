/*
 * Carries out the commands that open or clear a session's input: data, reference, trees, HTU
 * images and links. The open methods read and check a file into local variables first, and only
 * then free what it replaces, move the new input into the Workspace and announce the changed parts
 * as a bit mask. A file that is refused therefore leaves the earlier input in place, although the
 * remembered folder and some report lines have already changed. Session events are applied with
 * Facts() taken at that moment, so their place among the assignments matters.
 */
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextReader.h"
#include "io/CoordLines.h"
#include "io/FileMessages.h"
#include "io/LinkMatrixReader.h"
#include "io/Loaders.h"
#include "session/DataPreparation.h"
#include "session/ReadSteps.h"
#include "session/Workspace.h"
#include "tree/HTUTips.h"
#include "tree/NexusReader.h"
#include "tree/TreeDescriptors.h"

#include <filesystem>
#include <vector>

namespace {
// Keeps the trailing slash so that a file name can be appended directly: "a/b.txt" gives "a/", and
// "b.txt" gives an empty string.
std::string FolderOf(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}
} // namespace

void Workspace::rememberFolder(const std::string& path) {
    LastFolder = FolderOf(path);
}

// Returns normally after reporting, so the caller has to stop by itself.
void Workspace::unmet(const std::string& precondition) {
    reportError(precondition);
    if (LmkErrorBox) LmkErrorBox(precondition);
}

// Nothing of an earlier analysis is used with new data: the reference goes (Consensus will
// align to no reference), and so do the links and everything Consensus and Fit made. An
// additive tree stays. Returns what was freed.
unsigned Workspace::freeForNewData() {
    // The bits are collected before the resets, since afterwards the pointers no longer tell what
    // was there. Data, consensus and fit are counted as changed even if nothing was loaded.
    unsigned changes = DataChanged | ConsensusChanged | FitChanged;
    if (DataList || AlignedList) {
        Report("@H......... New data .........");
        Report("Reinitialize storage for a new data file.");
    }
    Commands.apply(SessionEvent::OpenDataChosen, Facts());
    if (RefSpecimen || referenceAsRead_) changes |= ReferenceChanged;
    if (LinkMatrix) changes |= LinksChanged;
    if (TreeMx) changes |= TreeChanged;
    if (Groups) changes |= GroupsChanged;
    forgetGroups();
    DataList.reset();
    OTULabels.reset();
    freeReference();
    freeConsensusResults();
    TreeMx.reset();
    nLM = nOTUs = nSpecimens = nLinks = 0;
    LinkMatrix.reset();
    // nLinks is already 0 here, so a label that was in use becomes "0 links", while an empty one
    // stays empty.
    if (!LinkLabel.empty()) LinkLabel = Format("%d links", nLinks);
    // When an additive tree is kept, the tree count and label go on describing it.
    if (!hasAdditiveTree()) {
        nTreeOTUs = 0;
        TreeLabel = SelectTreeText;
    }
    return changes;
}

void Workspace::openData(const std::string& path) {
    rememberFolder(path);
    TLoadedData d;
    // The report lines of the points (curves, points kept, landmarks estimated) describe the
    // data as read: they go to the report only when the data are kept.
    std::vector<std::string> pointLines;
    try {
        d = NamingFile(path, [&] { return LoadDataFile(path, DataOpts.Missing); });
        if (!d.ok) throw ElmkException(d.message);
        NamingFile(path, [&] {
            PrepareData(*d.DataList, DataOpts,
                        [&pointLines](const std::string& l) { pointLines.push_back(l); });
            return true;
        });
        // Taken from the first specimen after PrepareData, so that the check below and the stored
        // nLM count the prepared points.
        if (!d.DataList->empty()) d.nLM = (*d.DataList)[0].nLM();
    } catch (...) {
        // On success this heading comes after the lines of freeForNewData. On failure nothing is
        // freed, so it is written here before the exception goes on.
        Report("@H......... Data File .........");
        Report("Data file: " + path);
        throw;
    }
    // Tested before freeForNewData, so data that are too small leave the earlier data loaded. With
    // 1 specimen and 2 landmarks only the message about specimens appears.
    if (d.nSpecimens <= 1 || d.nLM <= 2) {
        Report("@H......... Data File .........");
        Report("Data file: " + path);
        unmet(d.nSpecimens <= 1 ? "Need at least two specimens" : "Need at least three landmarks");
        return;
    }
    unsigned changes = freeForNewData();
    Report("@H......... Data File .........");
    Report("Data file: " + path);
    for (const std::string& line : pointLines)
        Report(line);
    DataFileName = path;
    DataLabel = FileNamePart(path);
    DataList = std::move(d.DataList);
    OTULabels = std::move(d.OTULabels);
    nLM = d.nLM;
    nSpecimens = d.nSpecimens;
    // Each specimen starts as its own OTU; freeForNewData has just dropped the groups.
    nOTUs = nSpecimens;
    Report(Format("There are %d specimens", nSpecimens));
    InputCaption = Format("Input: n=%d, p= %d", nSpecimens, nLM);
    // Has to follow the assignment of OTULabels, which the match reads, and to precede the
    // DataRead event, because a failed match closes the tree.
    if (additiveTreeByName_) changes |= matchAdditiveTreeAgain();
    Report(" ");
    Commands.apply(SessionEvent::DataRead, Facts());
    Observers.announce(changes);
}

// Only clears the fields: nLM stays, no event is applied and nothing is announced, which is left
// to the callers.
void Workspace::freeReference() {
    RefSpecimen.reset();
    RefOriginal.reset();
    referenceAsRead_.reset();
    RefFileName.clear();
    RefImagePath.clear();
    RefHasImage = false;
    AlignToRef = false;
    ReferenceLabel.clear();
}

void Workspace::openReference(const std::string& path) {
    rememberFolder(path);
    Report("@HReference file: " + path);
    TLoadedReference r = NamingFile(path, [&] { return LoadReferenceFile(path); });
    if (!r.ok) throw ElmkException(r.message);
    // The reference's points are made as the data's (curves, points kept); the lines saying so
    // go to the report once it is kept.
    std::vector<std::string> pointLines;
    NamingFile(path, [&] {
        PrepareReference(r.RefSpecimen, DataOpts,
                         [&pointLines](const std::string& l) { pointLines.push_back(l); });
        return true;
    });
    r.nLM = r.RefSpecimen->nLM();
    // Reading and preparing can raise an exception, so the old reference is given up only after
    // both have succeeded.
    freeReference();
    Commands.apply(SessionEvent::OpenReferenceChosen, Facts());
    for (const std::string& line : pointLines)
        Report(line);
    RefFileName = path;
    RefSpecimen = std::move(r.RefSpecimen);
    nLM = r.nLM;
    RefHasImage = !RefSpecimen->ImageFn().empty();
    // The image name is taken relative to the folder of the reference file: "a/ref.txt" with image
    // "x.jpg" gives "a/x.jpg".
    if (RefHasImage) RefImagePath = FolderOf(path) + RefSpecimen->ImageFn();
    ReferenceLabel = FileNamePart(path);
    AlignToRef = true;
    // Both copies are made from the prepared points, so the curve and point options are already
    // applied to them. The centroid and scale calls act on RefOriginal, and the scale is saved
    // after the centroids.
    RefSpecimen->CopyTo(referenceAsRead_);
    RefOriginal = std::make_unique<TSpecimen>(nLM, 2);
    RefOriginal->Copy(*RefSpecimen);
    RefOriginal->Centroids();
    RefOriginal->SaveOrigScale();
    Commands.apply(SessionEvent::ReferenceRead, Facts());
    Observers.announce(ReferenceChanged);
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
    Observers.announce(ReferenceChanged | ConsensusChanged);
}

// Clears both kinds of tree, so opening one kind replaces the other. The file name, label and
// nTreeOTUs are left to the caller: the open methods set them afterwards, and freeTree clears
// them.
void Workspace::freeTreeResults() {
    TreeMx.reset();
    AdditiveTree.Clear();
    additiveTreeByName_ = false;
    freeFitResults();
    nHTUs = 0;
}

void Workspace::freeTree() {
    freeTreeResults();
    TranslateLabels.reset();
    nTreeOTUs = nHTUs = 0;
    TreeFileName.clear();
    TreeLabel = SelectTreeText;
}

// Lends a plain pointer to OTULabels, so the result must not be used after those labels are
// replaced. Without OTUs the pointer is null, and there are no labels to match by.
TTreeMatchInput Workspace::treeMatchInput(const TreeRequest& request) const {
    return {nOTUs > 0 ? OTULabels.get() : nullptr, request, AskYesNo, Report, DataList && nOTUs > 0,
            Groups ? "groups" : "specimens"};
}

// An ultrametric tree from a Nexus or Newick file, as a type-5 tree matrix; null: no tree.
std::unique_ptr<TTree_mx> Workspace::readUltrametricTreeFile(const std::string& path,
                                                             const TreeRequest& request,
                                                             std::vector<int>& leftOut) const {
    TMatchedTree t = ReadMatchedTree(path, treeMatchInput(request));
    if (!t.top) return nullptr;
    leftOut = t.leftOut;
    // A temporary tree takes over the nodes just so that the descriptors can be collected and the
    // matrix built from them; it ends with this method.
    TAdditiveTree tree;
    tree.TreeRoot = std::move(t.top);
    CollectTreeDescriptors(tree);
    std::unique_ptr<TTree_mx> mx = UltrametricTreeMatrix(tree);
    // The labels replace the matrix's row labels only if there is exactly one for each OTU;
    // otherwise the matrix keeps its own.
    if (t.labels && int(t.labels->size()) == mx->nOTUs()) mx->RowLabel() = std::move(t.labels);
    return mx;
}

void Workspace::openUltrametricTree(const std::string& path, const TreeRequest& request) {
    rememberFolder(path);
    Report("@H...... new ultrametric tree ..........");
    Report("File name: " + path);
    std::unique_ptr<TTree_mx> mx;
    std::vector<int> leftOut; // OTUs without a tip, left out once the tree is kept
    const bool read = NamingFile(path, [&] {
        // A .VNX file holds the tree matrix itself and is read directly. This path leaves leftOut
        // empty, so its OTU count must equal that of the data in full.
        if (UpperExt(path) != ".VNX") {
            mx = readUltrametricTreeFile(path, request, leftOut);
            return mx != nullptr;
        }
        if (!OpenTreeMatrixFile(path, nOTUs, mx)) return false;
        MatchTreeMatrix(*mx, nOTUs > 0 ? OTULabels.get() : nullptr, Report);
        return true;
    });
    if (!read || !mx) throw ElmkException(NamedMessage(path, "no tree found"));
    const int otus = mx->nOTUs();
    // OTUs about to be left out do not count: with 20 in the data and 2 without a tip, the tree
    // must have 18. Without data, the count is not compared.
    const int dataOtus = nOTUs - int(leftOut.size());
    if (nOTUs > 0 && otus != dataOtus)
        throw ElmkException(
            Format("Number of OTUs in tree (%d) not the same as in the data (%d)", otus, dataOtus));
    if (otus < 2) {
        unmet("Need at least two specimens");
        return;
    }
    // The last refusal is behind, so the old tree and fit can go. The new matrix is still in the
    // local mx, out of reach of freeTreeResults.
    Commands.apply(SessionEvent::OpenUltrametricChosen, Facts());
    freeTreeResults();
    unsigned changes = TreeChanged | FitChanged;
    if (!leftOut.empty()) {
        leaveOutOtus(leftOut);
        // Leaving out OTUs alters the data too, so observers of the data, the consensus and any
        // groups must hear of it along with those of the tree.
        changes |= DataChanged | ConsensusChanged | (Groups ? GroupsChanged : 0u);
    }
    TreeMx = std::move(mx);
    nTreeOTUs = otus;
    TreeFileName = path;
    TreeLabel = FileNamePart(path);
    Report(Format("Tree is based on %d specimens", nTreeOTUs));
    Report(" ");
    Commands.apply(SessionEvent::UltrametricRead, Facts());
    Observers.announce(changes);
}

void Workspace::openAdditiveTree(const std::string& path, const TreeRequest& request) {
    rememberFolder(path);
    Report("");
    if (hasAdditiveTree()) Report("@H...... new additive tree ..........");
    Report("Nexus file name: " + path);
    // The reader's report lines (matching, descriptors, covariances) describe the tree as read:
    // they go to the report only when the tree is kept.
    std::vector<std::string> readerLines;
    const AddProc holdLine = [&readerLines](const std::string& l) { readerLines.push_back(l); };
    TMatchedTree t = NamingFile(path, [&] {
        TTreeMatchInput in = treeMatchInput(request);
        // Replaces the Report sink set by treeMatchInput; otherwise the lines of a tree refused
        // further down would already be in the report.
        in.report = holdLine;
        return ReadMatchedTree(path, in);
    });
    if (!t.top) throw ElmkException(NamedMessage(path, "no tree found"));
    TAdditiveTree tree;
    tree.TreeRoot = std::move(t.top);
    NamingFile(path, [&] {
        ComputeTreeDescriptors(tree, holdLine, Options.DetailedListing);
        return true;
    });
    // Valid only after ComputeTreeDescriptors, as nothing but the root was set in this tree before
    // it.
    const int otus = tree.nTreeOTUs;
    const int dataOtus = nOTUs - int(t.leftOut.size());
    if (nOTUs > 0 && otus != dataOtus)
        throw ElmkException(Format("Number of OTUs in tree (%d)\nnot the same as in the data (%d)",
                                   otus, dataOtus));
    // A tree with fewer than two OTUs skips this test and gets the plainer message below.
    if (otus >= 2 && t.labels && nOTUs > 0 && int(t.labels->size()) != dataOtus)
        throw ElmkException(
            Format("Number of OTUs from translate (%d) not the same as in the tree (%d)",
                   int(t.labels->size()), dataOtus));
    if (otus < 2) {
        unmet("Need at least two OTUs");
        return;
    }
    Commands.apply(SessionEvent::OpenAdditiveChosen, Facts());
    freeTreeResults();
    unsigned changes = TreeChanged | FitChanged;
    if (!t.leftOut.empty()) {
        leaveOutOtus(t.leftOut);
        changes |= DataChanged | ConsensusChanged | (Groups ? GroupsChanged : 0u);
    }
    TranslateLabels = std::move(t.labels);
    AdditiveTree = std::move(tree);
    // Tells openData whether the tree has to be matched again when new data arrive; a tree not
    // matched by name is kept as it is.
    additiveTreeByName_ = t.byName;
    nTreeOTUs = otus;
    for (const std::string& line : readerLines)
        Report(line);
    nHTUs = AdditiveTree.nHTUs();
    TreeFileName = path;
    TreeLabel = FileNamePart(path);
    Report(Format("Nexus tree is based on %d specimens (OTUs)", nTreeOTUs));
    Report(Format("There are %d internal nodes (HTUs)", nHTUs));
    // Reads AdditiveTree and TranslateLabels, so it must come after both have been moved into
    // place.
    reportHTUTips();
    Report(" ");
    Commands.apply(SessionEvent::AdditiveRead, Facts());
    Observers.announce(changes);
}

// The tips below each node, named by the specimens (or the TRANSLATE table) when they have names.
void Workspace::reportHTUTips() {
    const auto name = [this](int k) {
        // OTU numbers start at 1, so k = 1 takes label 0. A number outside the table, or no table
        // at all, gives an empty name.
        return TranslateLabels && k >= 1 && size_t(k) <= TranslateLabels->size()
                   ? (*TranslateLabels)[size_t(k - 1)]
                   : std::string();
    };
    for (const std::string& line : HTUTipLines(AdditiveTree, name))
        Report(line);
}

// New data keep an additive tree; one matched by name is matched to them again, so that OTU k
// is still specimen k. A tree that does not match the new data is closed.
unsigned Workspace::matchAdditiveTreeAgain() {
    Report("The additive tree is matched to the new data.");
    try {
        // Works on the kept tree itself, with no copy to go back to, which is why a failure ends
        // in freeTree. The counts are refreshed only after the descriptors have been computed
        // anew.
        MatchTreeAgain(*AdditiveTree.TreeRoot, *OTULabels, TranslateLabels, Report);
        ComputeTreeDescriptors(AdditiveTree, Report, Options.DetailedListing);
        nTreeOTUs = AdditiveTree.nTreeOTUs;
        nHTUs = AdditiveTree.nHTUs();
        reportHTUTips();
    } catch (const ElmkException& e) {
        freeTree();
        const std::string message = std::string("The additive tree was closed: ") + e.what();
        Report(message);
        // One box at most is shown: the one for tree mismatches if it is set, else the general
        // error box.
        if (TreeMismatchBox)
            TreeMismatchBox(message);
        else if (LmkErrorBox)
            LmkErrorBox(message);
    }
    // The same for a tree matched and a tree closed, since either way it differs from before. The
    // caller does the announcing.
    return TreeChanged;
}

void Workspace::openHtuImages(const std::string& path) {
    rememberFolder(path);
    Report("HTU file: " + path);
    // Configurations that do not fit the data and the tree are not kept.
    TLoadedSpecimens s = NamingFile(path, [&] { return LoadSpecimenFile(path); });
    if (!s.ok) throw ElmkException(s.message);
    // Both counts must agree with the session: with 10 landmarks in the data and 9 internal nodes
    // in the tree, the file must hold 9 configurations of 10 landmarks.
    if (s.nLM != nLM)
        throw ElmkException(
            Format("Number of landmarks in HTUs (%d)\ndoes not match data (%d)", s.nLM, nLM));
    if (s.nSpecimens != nHTUs)
        throw ElmkException(
            Format("Number of HTUs (%d) does not match\nnumber of internal nodes (%d)",
                   s.nSpecimens, nHTUs));
    HTUImages = std::move(s.list);
    HTUImagesLoaded = true;
    HTUImageFolder = FolderOf(path);
    Commands.apply(SessionEvent::HtuImagesRead, Facts());
    Observers.announce(HtuImagesChanged);
}

void Workspace::clearHtuImages() {
    HTUImages.reset();
    HTUImagesLoaded = false;
    HTUImageFolder.clear();
    // The same event serves loading and clearing; the images and their flag are reset first so
    // that Facts() is taken without them.
    Commands.apply(SessionEvent::HtuImagesRead, Facts());
    Observers.announce(HtuImagesChanged);
}

void Workspace::openLinks(const std::string& path) {
    rememberFolder(path);
    std::unique_ptr<Tmatrix> links;
    NamingFile(path, [&] {
        TextReader f(path);
        ReadLinkMatrix(f, links, "Links", 2);
    });
    // Reached only if reading raised nothing, so a bad file leaves the earlier links in use. A
    // null matrix is accepted and counts as 0 links.
    LinkMatrix = std::move(links);
    LinkFileName = path;
    nLinks = LinkMatrix ? LinkMatrix->nRows() : 0;
    Report(Format("Links read from file: %s", path));
    Report(Format("  %d links read", nLinks));
    LinkLabel = Format("%d links", nLinks);
    Observers.announce(LinksChanged);
}
