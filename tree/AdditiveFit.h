#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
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

// The conductances between the internal nodes other than the root (rows, internal index
// k = -ID, 1 .. n-2) and all nodes (columns: OTU j is j, internal node k' is n + k'), with the
// root removed by joining its children directly. Sparse: only the joined pairs are held.
class TConductances {
public:
    explicit TConductances(int n);
    int n() const { return Fn; }
    int nRows() const { return static_cast<int>(Frows.size()) - 1; }
    void Put(int k, int column, double value);
    double RowSum(int k) const;
    // The entries of row k as (column, value), in the order they were set.
    const std::vector<std::pair<int, double>>& Row(int k) const { return Frows[size_t(k)]; }

private:
    int Fn;
    std::vector<std::vector<std::pair<int, double>>> Frows; // 1-based
};

// Preorder walk that fills the conductances and the edge list from the top node.
void BuildConductances(const Tnode* node, TConductances& B, TEdgeList& edges);

// The standardized contrasts: coefficients of every OTU in the contrast at every HTU, and the
// weight of every OTU in the root estimate.
struct TContrasts {
    std::unique_ptr<Tmatrix> ContrastCoeffs; // n x nHTUs
    std::vector<double> StemLengths;         // by node index, 1 .. n + nHTUs
    std::vector<double> RootCoeffs;          // X(j, n + 1), j = 1 .. n
};

// Postorder walk from the top node; every node with two or more children gets the contrast of
// its first two (ContrastAtNode).
void ComputeContrasts(const Tnode* node, int n, int nHTUs, const TEdgeList& edges,
                      TContrasts& contrasts, const AddProc& report);

struct TAdditiveFit {
    TEdgeList edges;
    std::unique_ptr<Tmatrix> ContrastCoeffs;
    std::unique_ptr<Tmatrix> HTUWeightMatrix; // (H+1) x nWeightCols, row 1 the root
    std::unique_ptr<Tmatrix> CoeffMatrix;     // (H+1) x n, row 1 the root
    std::unique_ptr<TdataList> HTUList;       // null when no shapes were given
    int nOTUs = 0;
    int nHTUs = 0;
};

// Every HTU but the root is the mean of its neighbours weighted by 1 / branch length; the root
// lies on the branch joining its first two children. n = WeightMatrix.nRows() OTUs.
TAdditiveFit FitAdditiveTree(const TAdditiveTree& tree, const Tmatrix& WeightMatrix,
                             bool DetailedListing, const TShapeInputs* shapes,
                             const AddProc& report);
