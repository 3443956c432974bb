#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "session/AnalysisOptions.h"
#include "session/CommandEnabling.h"
#include "session/TreeFiles.h"
#include "shape/Superimposition.h"
#include "tree/AdditiveFit.h"
#include "tree/ClusterSets.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeMatrix.h"

#include <functional>
#include <memory>
#include <string>

// The workspace of one analysis: every object kept between commands, and the commands of the
// main window as operations that take file names instead of showing dialogs. Each command
// writes its report lines to `Report`, raises ElmkException as the readers and analyses do, and
// leaves the workspace as far as it got. The desktop window and the batch front end both drive
// this class, so their results are the same.
class Workspace {
public:
    explicit Workspace(AddProc report);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    AddProc Report;
    // Unmet preconditions ("Need at least two specimens", ...): a dialog captioned "LMK Error" in
    // the desktop program, standard error in the batch front end.
    std::function<void(const std::string&)> LmkErrorBox;
    // A question to the user ("Drop the 12 tips without data from the tree?"); true for yes.
    // Without one the answer is no.
    std::function<bool(const std::string&)> AskYesNo;

    AnalysisOptions Options;
    // The commands as the events of the session set them; availableCommands() is what the
    // windows show: these, less every command whose objects the workspace does not hold.
    CommandState Commands = CommandState::AtStart();
    CommandState availableCommands() const;
    WorkspaceFacts Facts() const;

    // Texts of the main window's Input group, kept here so both front ends agree. A refused
    // file leaves them as they were before it, or at these initial texts.
    static constexpr const char* SelectDataText = "<--Select data file";
    static constexpr const char* SelectTreeText = "<--Select tree type";
    std::string DataLabel = SelectDataText;
    std::string ReferenceLabel;
    std::string TreeLabel = SelectTreeText;
    std::string LinkLabel;
    std::string InputCaption = "Input";

    // Writes the message of a refused command to the report, one line per line of the message,
    // so the report holds what the message box showed.
    void reportError(const std::string& message);

    // ---- input commands
    // Resets what new data invalidate (before the file dialog); then openData reads the file.
    // A file that is refused (an error, a reader's false result, an unmet precondition) is not
    // kept: the workspace, its labels and the enabling are then as if it had never been chosen,
    // and nothing in the report describes it as read. Errors raised by a reader name the file.
    void beginOpenData();
    void openData(const std::string& path);
    void beginOpenReference();
    void openReference(const std::string& path);
    void clearReference();
    // A tree opens from a VNX tree matrix (ultrametric only) or from a Nexus or Newick file,
    // whose tips are matched to the specimens by number or by name; the request picks one of
    // several trees and allows dropping tips without data.
    void beginOpenUltrametricTree();
    void openUltrametricTree(const std::string& path, const TreeRequest& request = {});
    void beginOpenAdditiveTree();
    void openAdditiveTree(const std::string& path, const TreeRequest& request = {});
    void beginOpenHtuImages();
    void openHtuImages(const std::string& path);
    void clearHtuImages();                   // "Clear HTU file"
    void openLinks(const std::string& path); // an empty path is a cancelled dialog

    // ---- analysis
    // Consensus may run again on the same data (after an option changed): it works on a copy of
    // the data and of the reference as read, and rebuilds every object it computes.
    void consensus();
    // Refuses a tree whose OTUs are not the data's specimens; sets nHTUs.
    void fit();

    // ---- saves; each returns false (and writes nothing) when its object is missing, and
    // reports the file it wrote
    bool saveWeightMatrix(const std::string& path);    // OTU and HTU rows combined
    bool saveUniformMatrix(const std::string& path);   // the two uniform columns
    bool saveOtuWeightMatrix(const std::string& path); // WeightMatrix
    bool saveHtuWeightMatrix(const std::string& path); // HTUWeightMatrix
    bool saveCoeffMatrix(const std::string& path);     // CoeffMatrix
    bool saveHtuEstimates(const std::string& path);    // HTUList as specimens
    bool saveCovOTU(const std::string& path);
    bool saveCovHTUxOTU(const std::string& path);
    bool saveCovHTUxHTU(const std::string& path);
    bool saveConnectionGraph(const std::string& path);
    bool saveContrasts(const std::string& path);
    bool saveTreeMatrix(const std::string& path); // the additive tree as a type-6 tree matrix
    bool saveConsensus(const std::string& path);
    bool saveAligned(const std::string& path);

    // ---- the workspace slots
    std::unique_ptr<TdataList> DataList;
    std::unique_ptr<TSpecimen> RefSpecimen;
    std::unique_ptr<TSpecimen> RefOriginal;
    std::unique_ptr<TdataList> AlignedList;
    TConsensusExtent ConsensusExtent{};
    std::unique_ptr<Tmatrix> RefRotation;
    std::unique_ptr<Tmatrix> WeightMatrix;
    int nWeightCols = 0;
    std::unique_ptr<Tmatrix> LInverse;
    std::unique_ptr<Tmatrix> PrincipalWarps;
    std::unique_ptr<TVect> BendingEnergies;
    std::unique_ptr<Tmatrix> UniformBasis;
    // The uniform method of the Consensus that made WeightMatrix: its last two columns are the
    // uniform scores unless it is None.
    UniformMethodKind WeightUniformMethod = UniformMethodKind::None;
    std::unique_ptr<TTree_mx> TreeMx;
    TAdditiveTree AdditiveTree; // TreeRoot and its descriptors and covariances
    std::unique_ptr<TSet_matrix> Clusters;
    std::unique_ptr<Tmatrix> HTUWeightMatrix;
    std::unique_ptr<TdataList> HTUList;
    // The edge list, and CoeffMatrix and the contrast coefficients as rows made on demand.
    std::unique_ptr<TAdditiveFit> AdditiveFit;
    std::unique_ptr<TdataList> HTUImages;
    bool HTUImagesLoaded = false;
    std::string HTUImageFolder;
    std::unique_ptr<Tmatrix> LinkMatrix;
    int nLinks = 0;
    std::unique_ptr<TStringList> OTULabels;
    std::unique_ptr<TStringList> TranslateLabels;
    int nLM = 0;
    int nSpecimens = 0;
    int nOTUs = 0;
    int nTreeOTUs = 0;
    int nHTUs = 0;
    std::string DataFileName, RefFileName, RefImagePath, TreeFileName, LinkFileName, LastFolder;
    bool RefHasImage = false;
    bool AlignToRef = false;

    bool hasAdditiveTree() const { return AdditiveTree.TreeRoot != nullptr; }
    // The weight matrix ends with the two uniform columns ("UniX", "UniY") and the uniform
    // method is not "none".
    bool hasUniformScores() const;

private:
    void rememberFolder(const std::string& path);
    void freeTreeResults();
    void freeConsensusResults();
    void freeFitResults();
    void checkTreeMatchesData() const;
    TTreeMatchInput treeMatchInput(const TreeRequest& request) const;
    bool openUltrametricTreeFile(const std::string& path, const TreeRequest& request);
    void matchAdditiveTreeAgain();
    void reportHTUTips();
    void refuseData();
    void refuseReference();
    void refuseTree();
    void unmet(const std::string& precondition);
    bool hadAdditiveTree_ = false;
    bool additiveTreeByName_ = false;            // its tips were matched to the specimens by name
    std::unique_ptr<TSpecimen> referenceAsRead_; // what Consensus aligns to, before it runs
};
