#pragma once
#include "core/MatrixRows.h"
#include "tree/TreeDescriptors.h"

#include <vector>

enum class TCovariance { OTU, HTUxOTU, HTUxHTU };

// One phylogenetic covariance matrix of an additive tree, made row by row from the tree's
// descriptors: O(n) memory and O(n) time per row, so a matrix of any size can be written. The
// values are those of the matrices in memory (ComputeCovOTU and its siblings): the same minima
// over the same junctions. The tree must outlive this object and have its descriptors.
class TCovarianceRows final : public TMatrixRows {
public:
    TCovarianceRows(const TAdditiveTree& tree, TCovariance which);

    std::string comment() const override;
    Tkind kind() const override;
    int nRows() const override;
    int nCols() const override;
    void row(int i, int count, double* values) const override;

private:
    void otuRow(int otu, int count, double* values) const;
    void htuByOtuRow(int htu, int count, double* values) const;
    void htuByHtuRow(int htu, int count, double* values) const;

    const TAdditiveTree& tree_;
    TCovariance which_;
    int n_;
    int nHTUs_;                   // HTU numbers with a node; the rows above them are zeros
    std::vector<int> positionOf_; // OTU number -> tip position (1-based)
    mutable std::vector<double> work_;
};
