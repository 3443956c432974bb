#pragma once
#include "comparative/AncestralVariance.h"
#include "comparative/BranchChanges.h"
#include "comparative/Kmult.h"
#include "comparative/PhyloTree.h"
#include "comparative/PruningPlan.h"
#include "comparative/TipData.h"
#include "comparative/TreeGls.h"
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "tree/TreeDescriptors.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The statistics of the aligned shapes on the additive tree that every additive fit brings:
// the GLS fit (rate matrix, sigma2_mult), the ML ancestral shapes with their variance factors,
// and the shape change along every branch. All linear in the number of tips.
struct TreeStatistics {
    PhyloTree tree;
    PruningPlan plan;
    TipData tips;
    TreeGls gls;
    AncestralStates ancestors;
    std::vector<BranchChange> branches;

    // "otu:3" or "htu:2", as the points of the batch front end are named.
    std::string nodeName(int node) const;
    // The 95% limits of coordinate j (0-based) of HTU h.
    double lower(int h, int j) const;
    double upper(int h, int j) const;
};

// The k x k covariance of every landmark of HTU h's estimate (row by row, k the data's
// dimension), which its 95% confidence ellipses are drawn from; empty for no such HTU.
std::vector<std::vector<double>> HtuLandmarkCovariances(const TreeStatistics& s, int h);

// What the tree plots can colour their branches by.
enum class BranchColouring { None, Change, Rate };
// The value of the branch above every node (PhyloTree numbering): its shape change or its rate;
// none at the root, for a rate on a branch of length 0, and for every node with None.
std::vector<std::optional<double>> BranchColourValues(const TreeStatistics& s, BranchColouring by);

// The aligned coordinates of the specimens, one row each (OTU j is specimen j).
TipData AlignedTipData(const TdataList& aligned);
std::unique_ptr<TreeStatistics> ComputeTreeStatistics(const TAdditiveTree& tree,
                                                      const TdataList& aligned);
std::unique_ptr<TreeStatistics> ComputeTreeStatistics(PhyloTree tree, TipData tips);

// The rate, the variance factors and the branch table; the tables are left out of the report
// above kReportTableRows rows.
constexpr int kReportTableRows = 5000;
void ReportTreeStatistics(const TreeStatistics& s, const AddProc& report);
void ReportSignal(const KmultTest& test, const AddProc& report);

// The files: htu-variance.csv, branches.csv, signal.csv (CSV with the decimal character and
// its separator) and the rate matrix as a matrix file (.vnx or .csv by the extension).
void WriteHtuVariance(const std::string& path, const TreeStatistics& s);
void WriteBranches(const std::string& path, const TreeStatistics& s);
void WriteSignal(const std::string& path, const KmultTest& test);
void WriteRateMatrix(const std::string& path, const TreeStatistics& s);
