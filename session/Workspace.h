#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "session/AnalysisOptions.h"
#include "session/CommandEnabling.h"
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

    AnalysisOptions Options;
    CommandState Commands = CommandState::AtStart();
    WorkspaceFacts Facts() const;

    // Texts of the main window's Input group, kept here so both front ends agree.
    std::string DataLabel = "<--Select data file";
    std::string ReferenceLabel;
    std::string TreeLabel = "<--Select tree type";
    std::string LinkLabel;
    std::string InputCaption = "Input";

    // ---- input commands
    // Resets what new data invalidate (before the file dialog); then openData reads the file.
    void beginOpenData();
    void openData(const std::string& path);
    void beginOpenReference();
    void openReference(const std::string& path);
    void clearReference();
    void beginOpenUltrametricTree();
    void openUltrametricTree(const std::string& path);
    void beginOpenAdditiveTree();
    void openAdditiveTree(const std::string& path);
    void beginOpenHtuImages();
    void openHtuImages(const std::string& path);
    void openLinks(const std::string& path); // an empty path is a cancelled dialog

    // ---- analysis
    // Consensus may run again on the same data (after an option changed): it works on a copy of
    // the data and of the reference as read, and rebuilds every object it computes.
    void consensus();
    // Refuses a tree whose OTUs are not the data's specimens; sets nHTUs.
    void fit();

    // ---- saves; each returns false (and writes nothing) when its object is missing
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

private:
    void rememberFolder(const std::string& path);
    void freeTreeResults();
    void freeConsensusResults();
    void freeFitResults();
    void checkTreeMatchesData() const;
    bool hadAdditiveTree_ = false;
    std::unique_ptr<TSpecimen> referenceAsRead_; // what Consensus aligns to, before it runs
};
