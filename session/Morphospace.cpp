/*
 * Builds the shape space of the aligned specimens and turns points of it back into shapes.
 * ComputeMorphospace takes the OTU rows, runs the chosen PCA on them and then projects the HTU
 * shapes onto the resulting axes, so the HTUs do not influence the components. For drawing,
 * PlaneScores makes a score vector, ShapeAt a configuration from it, and SplineAt a spline onto
 * that configuration. All rows share one layout, landmark by landmark.
 */
#include "session/Morphospace.h"

#include "comparative/PhylogeneticPca.h"
#include "core/ElmkException.h"
#include "session/Workspace.h"
#include "shape/WarpScores.h"

#include <algorithm>

namespace {

// The GLS mean and the evolutionary rate matrix of the tips on the fitted additive tree.
ShapePca PhylogeneticShapePca(const Workspace& ws, const ShapeRows& rows) {
    // Tested first because the next steps use the additive tree of the workspace.
    if (!PhylogeneticPcaAvailable(ws))
        throw ElmkException("The phylogenetic PCA needs an additive tree fitted to the shapes");
    const TipData tips{rows.nRows, rows.nLM, rows.nDims, rows.values};
    return PhylogeneticPca(PhyloTreeOf(ws.AdditiveTree), tips);
}

// A missing list, a list that is too short and an empty label all fall back to the 1-based number,
// so there are n labels in any case.
std::vector<std::string> OtuLabels(const Workspace& ws, int n) {
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i) {
        const TStringList* names = ws.OTULabels.get();
        std::string label = names && std::size_t(i) < names->size() ? (*names)[std::size_t(i)] : "";
        labels.push_back(label.empty() ? std::to_string(i + 1) : label);
    }
    return labels;
}

// getXY3 counts landmarks and dimensions from 1; the values come out as 1X, 1Y, 2X, 2Y and so on.
void AppendCoordinates(const TSpecimen& s, int nDims, std::vector<double>& values) {
    for (int i = 1; i <= s.nLM(); ++i)
        for (int d = 1; d <= nDims; ++d)
            values.push_back(s.getXY3(i, d));
}

} // namespace

std::string Morphospace::htuLabel(int htu) {
    return "HTU " + std::to_string(htu + 1);
}

// Having both TreeMx and Clusters marks an ultrametric tree, which rules the method out even if an
// additive tree is present.
bool PhylogeneticPcaAvailable(const Workspace& ws) {
    const bool ultrametric = ws.TreeMx && ws.Clusters;
    return ws.hasAdditiveTree() && ws.HTUWeightMatrix && !ultrametric;
}

ShapeRows AlignedRows(const Workspace& ws) {
    if (!ws.otuShapes() || ws.otuShapes()->Count() == 0)
        throw ElmkException("No aligned specimens: run Consensus first");
    const TdataList& aligned = *ws.otuShapes();
    // The first specimen sets the row width, so the others must have as many landmarks.
    ShapeRows rows{aligned.Count(), aligned[0].nLM(), aligned[0].nDims(), {}};
    rows.values.reserve(std::size_t(rows.nRows) * std::size_t(rows.nVars()));
    for (int r = 0; r < rows.nRows; ++r)
        AppendCoordinates(aligned[r], rows.nDims, rows.values);
    return rows;
}

ShapeRows HtuRows(const Workspace& ws) {
    // The HTU shapes are 2D whatever the OTUs are. Without a fit the result has no rows, which
    // callers read as "no HTUs", not as an error.
    ShapeRows rows{0, ws.RefSpecimen ? ws.RefSpecimen->nLM() : 0, 2, {}};
    if (!ws.HTUWeightMatrix || !ws.RefSpecimen || !ws.PrincipalWarps) return rows;
    const Tmatrix& weights = *ws.HTUWeightMatrix;
    TVect scores(weights.nCols());
    std::unique_ptr<TSpecimen> shape;
    // The buffers `scores` and `shape` are reused; each turn overwrites all scores before the
    // shape is computed.
    for (int h = 1; h <= ws.nHTUs; ++h) {
        for (int c = 1; c <= weights.nCols(); ++c)
            scores.Puti(c, weights.Getij(h, c));
        ShapeFromScores(*ws.RefSpecimen, scores, *ws.PrincipalWarps, ws.UniformBasis.get(), shape);
        AppendCoordinates(*shape, rows.nDims, rows.values);
        ++rows.nRows;
    }
    return rows;
}

Morphospace ComputeMorphospace(const Workspace& ws, PcaMethod method) {
    const ShapeRows rows = AlignedRows(ws);
    Morphospace m;
    m.method = method;
    m.nLM = rows.nLM;
    m.nDims = rows.nDims;
    m.pca = method == PcaMethod::Phylo ? PhylogeneticShapePca(ws, rows) : OlsShapePca(rows);
    m.otuLabels = OtuLabels(ws, rows.nRows);
    const ShapeRows htus = HtuRows(ws);
    m.nHTUs = htus.nRows;
    if (htus.nRows > 0) m.htuScores = ProjectOnComponents(m.pca, htus);
    return m;
}

std::vector<double> PlaneScores(int i, double x, int j, double y) {
    // Just long enough for the higher component: i = 0 and j = 2 give {x, 0, y}. If i equals j, y
    // replaces x.
    std::vector<double> scores(std::size_t(std::max(i, j) + 1), 0.0);
    scores[std::size_t(i)] = x;
    scores[std::size_t(j)] = y;
    return scores;
}

std::unique_ptr<TSpecimen> ShapeAt(const Morphospace& m, const std::vector<double>& scores) {
    return SpecimenFromRow(ShapeAtScores(m.pca, scores).data(), m.nLM, m.nDims);
}

void SplineAt(const Workspace& ws, const Morphospace& m, const std::vector<double>& scores,
              Txy& W) {
    if (!ws.LInverse || !ws.RefSpecimen)
        throw ElmkException("No consensus: the shapes of the morphospace need its spline");
    SplineOntoShape(*ShapeAt(m, scores), *ws.LInverse, W);
}
