#pragma once
#include "core/PointArrays.h"
#include "core/Specimen.h"
#include "shape/OlsShapePca.h"

#include <memory>

#include <string>
#include <vector>

class Workspace;

enum class PcaMethod { Ols, Phylo };

// The principal components of the workspace's aligned specimens, and after a fit the scores of
// the HTUs: their estimated shapes projected onto the same axes.
struct Morphospace {
    PcaMethod method = PcaMethod::Ols;
    ShapePca pca; // scores: one row per OTU
    int nHTUs = 0;
    std::vector<double> htuScores;      // nHTUs x pca.nComponents
    std::vector<std::string> otuLabels; // the OTUs' labels, or their numbers
    int nLM = 0;
    int nDims = 2;

    int nOTUs() const { return pca.nScores; }
    int nComponents() const { return pca.nComponents; }
    double otuScore(int otu, int j) const { return pca.score(otu, j); }
    double htuScore(int htu, int j) const {
        return htuScores[std::size_t(htu) * std::size_t(pca.nComponents) + std::size_t(j)];
    }
    // "HTU 1", ... as the report names the internal nodes.
    static std::string htuLabel(int htu);
};

// The aligned shapes of the OTUs as rows of coordinates: the aligned specimens as written in
// aligned.lmk, or the group means when the specimens are grouped.
ShapeRows AlignedRows(const Workspace& ws);
// The HTUs' estimated shapes in the frame of the aligned specimens (the consensus carried by the
// partial-warp and uniform scores of each HTU); no rows before a fit.
ShapeRows HtuRows(const Workspace& ws);

// True when the shapes were fitted to an additive tree: what the phylogenetic PCA needs.
bool PhylogeneticPcaAvailable(const Workspace& ws);

// The PCA of the aligned specimens by `method`, with the HTU scores after a fit. Raises
// ElmkException when Consensus has not run, and for a phylogenetic PCA without a fitted
// additive tree.
Morphospace ComputeMorphospace(const Workspace& ws, PcaMethod method);

// The scores of a point of the plane: `x` on component `i` and `y` on component `j` (0-based),
// every other component 0.
std::vector<double> PlaneScores(int i, double x, int j, double y);

// The configuration at those scores (the mean plus the scores times the loadings), in the frame
// of the aligned specimens.
std::unique_ptr<TSpecimen> ShapeAt(const Morphospace& m, const std::vector<double>& scores);

// W (nLM + 3 rows) := the spline from the consensus onto the configuration at those scores: what
// the visualizations draw as a deformation of the reference. Raises ElmkException without the
// consensus's spline.
void SplineAt(const Workspace& ws, const Morphospace& m, const std::vector<double>& scores, Txy& W);
