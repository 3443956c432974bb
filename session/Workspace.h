#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/TableNames.h"
#include "core/Tmatrix.h"
#include "session/AnalysisOptions.h"
#include "session/CentroidSizes.h"
#include "session/CommandEnabling.h"
#include "session/DataOptions.h"
#include "session/RatesAndIntegration.h"
#include "session/ShapeModelResult.h"
#include "session/SpecimenGroups.h"
#include "session/TreeFiles.h"
#include "session/TreeStatistics.h"
#include "session/WorkspaceChanges.h"
#include "shape/Semilandmarks.h"
#include "shape/Superimposition.h"
#include "tree/AdditiveFit.h"
#include "tree/ApeTree.h"
#include "tree/ClusterSets.h"
#include "tree/CovarianceRows.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeMatrix.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // An additive tree closed because its tips are not the new data's specimens: a dialog
    // captioned "Tree does not match the data" in the desktop program; without one, LmkErrorBox.
    std::function<void(const std::string&)> TreeMismatchBox;
    // A question to the user ("Drop the 12 tips without data from the tree?"); true for yes.
    // Without one the answer is no.
    std::function<bool(const std::string&)> AskYesNo;

    AnalysisOptions Options;
    DataOptions DataOpts; // read by openData (curves, points kept, missing) and consensus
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
    // Each reads and checks the whole file before it replaces anything. A file that is refused
    // (an error, a reader's false result, an unmet precondition) changes nothing: the
    // workspace, its labels and the enabling stay as they were, and nothing in the report
    // describes the file as read. Errors raised by a reader name the file. A file that is kept
    // first frees what it invalidates: new data free the reference, the links and every
    // result of Consensus and Fit (an additive tree stays); a new tree frees the fit.
    void openData(const std::string& path);
    void openReference(const std::string& path);
    void clearReference();
    // A tree opens from a VNX tree matrix (ultrametric only) or from a Nexus or Newick file,
    // whose tips are matched to the specimens by number or by name; the request picks one of
    // several trees and allows dropping tips without data.
    void openUltrametricTree(const std::string& path, const TreeRequest& request = {});
    void openAdditiveTree(const std::string& path, const TreeRequest& request = {});
    void openHtuImages(const std::string& path);
    void clearHtuImages(); // "Clear HTU file"
    void openLinks(const std::string& path);
    // Groups the specimens by a group table: each group becomes one OTU, named after it, whose
    // shape is the mean of its aligned specimens. The table is read and matched whole first: a
    // refused table (an error, specimens without a group that are not to be left out) changes
    // nothing. Specimens without a group are left out when the request or the user's answer
    // says so, and so are the specimens of a key the table gives two groups. A named key column
    // that matches the specimens ambiguously is used when the request or the user's answer
    // accepts it. A tree open before is closed (its tips were matched to the specimens), except
    // an additive tree matched by name, which is matched to the groups again.
    void openGroups(const std::string& path, const GroupRequest& request = {});
    // The column of the table, other than `group`, that matches the specimens one to one, or -1.
    int groupKeyColumn(const TDelimitedTable& table, int group) const;
    void clearGroups(); // "Clear groups": the specimens as read are the OTUs again
    // A table of sliding semilandmarks (before, slide, after); Consensus slides them by
    // DataOpts.Slide. Its points must be among the data's.
    void openSliders(const std::string& path);
    void clearSliders();

    // Told after every command that replaced or freed objects (WorkspaceChange flags).
    WorkspaceObservers Observers;

    // ---- analysis
    // Consensus may run again on the same data (after an option changed): it works on a copy of
    // the data and of the reference as read, and rebuilds every object it computes.
    void consensus();
    // Refuses a tree whose OTUs are not the data's specimens; sets nHTUs. An additive fit also
    // computes and reports the statistics of the aligned shapes on the tree (Statistics).
    void fit();
    // Kmult and its permutation test on the additive tree (after a fit); the result goes to the
    // report and to Signal. Returns false, reporting nothing, when there are no statistics.
    bool testSignal(int permutations, std::uint64_t seed, const PermutationProgress& progress = {});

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
    bool saveHtuVariance(const std::string& path); // v_h and the 95% limits of each coordinate
    bool saveBranches(const std::string& path);    // length, change and rate of each branch
    bool saveRateMatrix(const std::string& path);
    bool saveSignal(const std::string& path);     // the last permutation test
    bool saveNewickTree(const std::string& path); // the fitted tree as Newick text

    // ---- the names of the CSV tables (core/TableNames.h)
    // A row per OTU: the specimen's ID, "OTU k" when it has none.
    std::vector<std::string> otuRowNames() const;
    // The tree of the last fit in R's ape numbering; null before a fit.
    std::unique_ptr<TApeTree> fittedApeTree() const;
    // Rows of the OTUs, of the HTUs ("HTU h"), or both (OTUs first), with the columns given;
    // rows of the HTUs carry their node numbers, and so do those of the OTUs when both are
    // there. An HTU row without a node (of a tree with multifurcations) gets 0.
    TTableNames otuTableNames(std::vector<std::string> columns) const;
    TTableNames htuTableNames(int rows, std::vector<std::string> columns) const;
    TTableNames allTableNames(int htuRows, std::vector<std::string> columns) const;
    bool saveGroups(const std::string& path);     // specimen, group, distance to the group mean
    bool saveGroupMeans(const std::string& path); // GroupMeans as specimens

    // ---- centroid sizes and shape models
    // The centroid size of each specimen of the data and of each OTU, in the file's units.
    CentroidSizes centroidSizes() const;
    bool saveSizes(const std::string& path); // sizes.csv: a row per OTU, its size and n
    // Fits shape ~ formula to the OTUs' aligned shapes after Consensus: GLS on the additive tree
    // after a Fit, otherwise OLS; tests it by RRPP and reports its table. Raises ElmkException
    // for a model that cannot be fitted.
    void analyzeShapeModel(const ShapeModelRequest& request,
                           const PermutationProgress& progress = {});
    bool saveModelTable(const std::string& path);
    bool saveModelCoefficients(const std::string& path);
    bool saveModelResiduals(const std::string& path);
    // Compares the least-squares means of the levels of a factor of the last shape model, pair
    // by pair, tested by RRPP, and reports the table. Raises ElmkException without a model or
    // when `factor` is not one of its factors (TestPairwise).
    void comparePairwise(const std::string& factor, int permutations, std::uint64_t seed,
                         const PermutationProgress& progress = {});
    bool savePairwise(const std::string& path); // pairwise.csv
    // Rates among the groups of `groupOf` (one per OTU; the column's name for the report), rates
    // of landmark blocks (both after a fit to an additive tree) and the integration of blocks
    // (on the additive tree after a fit, otherwise without a tree). Each reports its result;
    // each raises ElmkException when it cannot be computed.
    void testGroupRates(const std::string& column, const std::vector<std::string>& groupOf,
                        int permutations, std::uint64_t seed,
                        const PermutationProgress& progress = {});
    void testBlockRates(const LandmarkBlocks& blocks, int permutations, std::uint64_t seed,
                        const PermutationProgress& progress = {});
    void testIntegration(const LandmarkBlocks& blocks, int permutations, std::uint64_t seed,
                         const PermutationProgress& progress = {});
    bool saveGroupRates(const std::string& path);
    bool saveGroupRatesTest(const std::string& path);
    bool saveBlockRates(const std::string& path);
    bool saveIntegration(const std::string& path);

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
    std::unique_ptr<TreeStatistics> Statistics; // after an additive fit, when the tree allows
    std::optional<KmultTest> Signal;
    std::unique_ptr<ShapeModelResult> Model; // the last shape model, until the shapes change
    std::optional<GroupRatesResult> GroupRates;
    std::optional<BlockRatesResult> BlockRates;
    std::optional<IntegrationResult> Integration;
    std::unique_ptr<TdataList> HTUImages;
    bool HTUImagesLoaded = false;
    std::string HTUImageFolder;
    std::unique_ptr<Tmatrix> LinkMatrix;
    int nLinks = 0;
    std::unique_ptr<TStringList> OTULabels;
    // The groups of the specimens of DataList, when a group table was opened; OTU k is then
    // group k. Consensus makes GroupMeans (ID = group) and turns WeightMatrix into one row per
    // group, the mean of its specimens' rows (kept in SpecimenWeightMatrix), and
    // GroupDistances (each specimen's Procrustes distance to its group mean).
    std::unique_ptr<TSpecimenGroups> Groups;
    std::unique_ptr<TdataList> GroupMeans;
    std::unique_ptr<Tmatrix> SpecimenWeightMatrix;
    std::vector<double> GroupDistances;
    std::string GroupLabel;       // "Groups: species (123 groups)", empty without groups
    std::vector<TSlider> Sliders; // 0-based points
    std::string SlidersFileName;
    std::unique_ptr<TStringList> TranslateLabels;
    int nLM = 0;
    int nSpecimens = 0;
    int nOTUs = 0;
    int nTreeOTUs = 0;
    int nHTUs = 0;
    std::string DataFileName, RefFileName, RefImagePath, TreeFileName, LinkFileName, LastFolder;
    bool RefHasImage = false;
    bool AlignToRef = false;

    bool hasGroups() const { return Groups != nullptr; }
    // The aligned shapes of the OTUs: the group means when the specimens are grouped (after
    // Consensus), otherwise the aligned specimens; null before Consensus.
    const TdataList* otuShapes() const { return Groups ? GroupMeans.get() : AlignedList.get(); }
    bool hasAdditiveTree() const { return AdditiveTree.TreeRoot != nullptr; }
    // The weight matrix ends with the two uniform columns ("UniX", "UniY") and the uniform
    // method is not "none".
    bool hasUniformScores() const;

private:
    void rememberFolder(const std::string& path);
    void freeTreeResults();
    void freeConsensusResults();
    void freeFitResults();
    void computeTreeStatistics();
    void checkTreeMatchesData() const;
    bool saveCovariance(TCovariance which, const std::string& path);
    TTreeMatchInput treeMatchInput(const TreeRequest& request) const;
    std::unique_ptr<TTree_mx> readUltrametricTreeFile(const std::string& path,
                                                      const TreeRequest& request,
                                                      std::vector<int>& leftOut) const;
    unsigned freeForNewData();
    unsigned matchAdditiveTreeAgain();
    void reportHTUTips();
    void freeReference();
    void freeTree();
    void unmet(const std::string& precondition);
    void useSpecimens(std::vector<size_t> keep, std::unique_ptr<TSpecimenGroups> groups);
    unsigned closeTreeOfOldOtus();
    void makeGroupMeans();
    void leaveOutOtus(const std::vector<int>& otus);
    void freeGroupResults();
    void forgetGroups();
    void slideSemilandmarks(TdataList& data);
    bool additiveTreeByName_ = false;            // its tips were matched to the specimens by name
    std::unique_ptr<TSpecimen> referenceAsRead_; // what Consensus aligns to, before it runs
    // The specimens as the data file gave them, once a grouping or a tree left some out.
    std::unique_ptr<TdataList> dataAsRead_;
    std::unique_ptr<TStringList> labelsAsRead_;
};
