#pragma once
#include "core/AddProc.h"
#include "core/Tmatrix.h"
#include "tree/Tnode.h"

#include <memory>
#include <vector>

class NexusReader;

// An additive tree with what is computed from it when it is read: the node tree and its
// descriptors (tips in tree order, the junction between consecutive tips, depths), all O(n).
// The phylogenetic covariance matrices (n² values each) follow from the descriptors and are
// computed only when asked for. HTU numbers: the root is HTU 1, the node with ID -k is HTU k + 1.
struct TAdditiveTree {
    std::unique_ptr<Tnode> TreeRoot; // the top node "PointerToActualRoot"
    int nTreeOTUs = 0;
    double TreeMaxDepth = 0;
    int NodeCounter = 0;            // nodes with children, the top node included
    std::vector<int> TipOrder;      // OTU number of the i-th tip from the left
    std::vector<double> JoinLevels; // distance from the root of junction i; last entry 0
    std::vector<double> TipDepths;  // distance from the root of tip i
    std::vector<int> JoinHTUs;      // negated HTU number of junction i; last entry 0
    // By HTU number h (entry h - 1): the node's distance from the root and the position of the
    // first tip of its subtree. They give the covariances of every HTU, also of a node with one
    // child, which joins no tips and so has no junction.
    std::vector<double> HTUDepths;
    std::vector<int> HTUFirstTips;

    int nHTUs() const { return NodeCounter - 1; }
    // Rows of the HTU covariance matrices: one per HTU number, at least n - 1 (a tree with
    // multifurcations leaves the rows above its HTU count at 0).
    int nHTURows() const;
    Tnode* Root() const { return TreeRoot ? TreeRoot->descend.get() : nullptr; }
    void Clear();

    // The descriptors are complete, so the covariances can be had.
    bool hasCovariances() const;
    // The covariance matrices in memory, each computed on its first use and kept. A matrix
    // holds n² values: the writers stream rows from the descriptors instead (CovarianceRows).
    const Tmatrix& CovOTU() const;
    const Tmatrix& CovHTUxOTU() const;
    const Tmatrix& CovHTUxHTU() const;
    // Drops the kept matrices: the descriptors are about to change.
    void ForgetCovariances();

private:
    mutable std::unique_ptr<Tmatrix> covOTU_;
    mutable std::unique_ptr<Tmatrix> covHTUxOTU_;
    mutable std::unique_ptr<Tmatrix> covHTUxHTU_;
};

// Builds the tree of the description at the reader's "(" into `tree` (replacing what it held),
// then its heights, layout, descriptors and the "Tree descriptors:" report; the detailed
// listing adds the covariance matrices.
// Every error, in the description ("Error in structure of NEXUS format tree") or in the finished
// tree ("Error in tree", ...), travels out and leaves `tree` empty: no half-built tree is kept.
void BuildNexusTree(NexusReader& reader, TAdditiveTree& tree, const AddProc& report,
                    bool DetailedListing);
// The heights, layout and descriptors of the nodes under tree.TreeRoot, without the report and
// the covariances.
void CollectTreeDescriptors(TAdditiveTree& tree);
// Computes, for the nodes under tree.TreeRoot (whose tips carry their OTU numbers), the heights,
// layout, descriptors, the "Tree descriptors:" report and the covariances. An error (such as
// "Error in tree") travels out and leaves `tree` empty.
void ComputeTreeDescriptors(TAdditiveTree& tree, const AddProc& report, bool DetailedListing);

// Tips in the node's subtree plus those of its right siblings' subtrees; sets nTipsAbove.
int CountTips(Tnode* node);
// Sets BLength and NodeHeight over the node, its subtree and its right siblings; raises
// TreeMaxDepth. Raises "Error in tree" for a branch without length.
void ComputeHeights(Tnode* node, double& TreeMaxDepth);
// Sets x1, x2, y1, y2, ybar and first; returns the sequence number of the node's first tip.
int LayoutTree(Tnode* node, int nTreeOTUs, int& tipCounter, int& NodeCounter);
// Fills TipOrder, JoinLevels, TipDepths and JoinHTUs (sized nTreeOTUs) from the top node, and
// HTUDepths and HTUFirstTips (sized by the HTU numbers met).
void CollectDescriptors(Tnode* node, TAdditiveTree& tree);
// Raises the error of a descriptor that cannot index the covariance matrices (an OTU number
// outside 1 .. n, a junction's HTU number outside 1 .. nHTUs, an HTU whose first tip is not a
// tip position) and "OTU %d appears more than once in the tree".
void CheckDescriptors(const TAdditiveTree& tree);
// The phylogenetic covariance matrices from the descriptors, in O(n²) time and memory each.
std::unique_ptr<Tmatrix> ComputeCovOTU(const std::vector<int>& TipOrder,
                                       const std::vector<double>& JoinLevels,
                                       const std::vector<double>& TipDepths);
std::unique_ptr<Tmatrix> ComputeCovHTUxOTU(const TAdditiveTree& tree);
std::unique_ptr<Tmatrix> ComputeCovHTUxHTU(const TAdditiveTree& tree);
// The covariances of HTU h (1 .. HTUDepths.size()) with the tips, by tip position:
// byPosition[q], q = 1 .. n. O(n): the shallower of the node's depth and the junctions between
// its first tip and tip q.
void HTUCovariancesByPosition(const TAdditiveTree& tree, int h, double* byPosition);
// Writes "Tree descriptors:" and its table.
void ReportDescriptors(const TAdditiveTree& tree, const AddProc& report);
