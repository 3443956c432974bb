#pragma once
#include "core/AddProc.h"
#include "core/MatrixRows.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "tree/CoeffRows.h"
#include "tree/HTUShapes.h"
#include "tree/TreeDescriptors.h"

#include <memory>
#include <utility>
#include <vector>

// The additive tree as a graph. Node indices: OTU j is j, HTU h is n + h (the root n + 1, the
// node with ID -k is n + k + 1).
struct TEdgeList {
    std::vector<std::pair<int, int>> ConnectionGraph; // edge e: (upper node, lower node)
    std::vector<double> EdgeLengths;
    int EdgeCount = 0;
};

void AddEdge(TEdgeList& edges, int upper, int lower, double length);

// The conductances of the tree's branches, 1 / length (999 for a length of 0): one row per HTU
// (HTU number h: the root is 1, the node with ID -k is k + 1), one column per node (node index:
// OTU j is j, HTU h' is n + h'). Sparse: only the joined pairs are held.
class TConductances {
public:
    TConductances(int n, int nHTUs);
    int n() const { return Fn; }
    int nRows() const { return static_cast<int>(Frows.size()) - 1; }
    void Put(int h, int column, double value);
    double RowSum(int h) const;
    // The entries of row h as (column, value), in the order they were set.
    const std::vector<std::pair<int, double>>& Row(int h) const { return Frows[size_t(h)]; }

private:
    int Fn;
    std::vector<std::vector<std::pair<int, double>>> Frows; // 1-based
};

// Preorder walk that fills the conductances and the edge list from the top node.
void BuildConductances(const Tnode* node, TConductances& B, TEdgeList& edges);

// The standardized contrast at one HTU, between its first two children: their stem lengths
// v1 and v2, s = v1 + v2 and f = 1 / sqrt(s). None is made when s is not positive. A node with
// one child has no contrast (`single`): its child's estimate is its own, carried up unchanged.
struct TNodeContrast {
    bool made = false;
    bool single = false;
    double v1 = 0, v2 = 0, s = 0, f = 0;
};

// The standardized contrasts of a tree, kept in O(n): the contrast at every HTU and the links
// from every node to its parent. The coefficients of every OTU in the contrast at every HTU, an
// n x nHTUs matrix, are made from them one row (one OTU) at a time.
class TContrasts final : public TMatrixRows {
public:
    TContrasts(int n, int nHTUs);

    std::vector<double> StemLengths;  // by node index, 1 .. n + nHTUs
    std::vector<int> ParentIndex;     // by node index: the parent's node index; 0 above the root
    std::vector<int> ChildRank;       // by node index: 1 first child, 2 second, 3 any later one
    std::vector<TNodeContrast> AtHTU; // by HTU number, 1 .. nHTUs

    std::string comment() const override { return "Contrast coefficients"; }
    Tkind kind() const override { return Tkind::Rectangular; }
    int nRows() const override { return n_; }
    int nCols() const override { return nHTUs_; }
    // Row i: the coefficients of OTU i in the contrasts at HTUs 1 .. count.
    void row(int i, int count, double* values) const override;

private:
    int n_;
    int nHTUs_;
    mutable std::vector<double> work_;
};

// Postorder walk from the top node; every node with two or more children gets the contrast of
// its first two (ContrastAtNode). A contrast is defined for a pair, so a node with more than two
// children is named once in a warning and in the report. A node with one child has no contrast
// (named in the report): its stem is its own branch and its child's adjusted stem together, as
// if the two branches were one.
void ComputeContrasts(const Tnode* node, int n, int nHTUs, const TEdgeList& edges,
                      TContrasts& contrasts, const AddProc& report);

struct TAdditiveFit {
    TEdgeList edges;
    std::unique_ptr<Tmatrix> HTUWeightMatrix; // nHTUs x nWeightCols, row 1 the root
    std::unique_ptr<TdataList> HTUList;       // null when no shapes were given
    int nOTUs = 0;
    int nHTUs = 0;
    // What the two n x n results are made of, row by row, in O(n) memory: CoeffMatrix (nHTUs x n,
    // row 1 the root) and the contrast coefficients (n x nHTUs). The writers stream them.
    std::unique_ptr<TCoeffRows> Coefficients;
    std::unique_ptr<TContrasts> Contrasts;

    // The matrices in memory, each made on its first use and kept (n² values: for callers that
    // need the whole matrix at once).
    const Tmatrix& CoeffMatrix() const;
    const Tmatrix& ContrastCoeffs() const;

private:
    mutable std::unique_ptr<Tmatrix> coeffMatrix_;
    mutable std::unique_ptr<Tmatrix> contrastCoeffs_;
};

// The maximum-likelihood ancestral states under Brownian motion: every HTU, the root included,
// is the mean of its neighbours weighted by 1 / branch length, whatever the number of children.
// CoeffMatrix expresses every HTU in the OTUs. n = WeightMatrix.nRows() OTUs, which must be the
// tree's tips.
TAdditiveFit FitAdditiveTree(const TAdditiveTree& tree, const Tmatrix& WeightMatrix,
                             bool DetailedListing, const TShapeInputs* shapes,
                             const AddProc& report);
