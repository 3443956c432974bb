/*
 * Plans, writes and reports the principal components of shape. PlanPca does the computing and the
 * checks and returns a PcaPlan; WritePcaFiles and ReportPca then read that plan without changing
 * it. Axes are counted from 1 in the requests and messages and from 0 in the plan.
 */
#include "cli/PcaOutputs.h"

#include "cli/PointOptions.h"
#include "cli/WorkspaceShapes.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/SpecimenWriters.h"
#include "plot/layout/FrameWeights.h"
#include "session/PcaFiles.h"
#include "session/Workspace.h"

#include <algorithm>
#include <filesystem>

namespace {

// Reads the plan's space and axes, so PlanPca must have set these before it asks for a point. The
// file name is built from the parsed texts of the two numbers, while `where` keeps the request as
// typed.
PcaPlan::Shape PlaneShape(const Workspace& ws, const PcaPlan& plan, const std::string& xy) {
    const PlanePoint p = ParsePlanePoint(xy);
    PcaPlan::Shape s{"pc:" + xy, "shape-pc-" + p.xs + "-" + p.ys, Txy(ws.nLM + 3)};
    SplineAt(ws, plan.space, PlaneScores(plan.axisX, p.x, plan.axisY, p.y), s.W);
    return s;
}

void CheckAxes(const PcaRequests& r, const Morphospace& m) {
    const int m1 = m.nComponents();
    // The larger axis decides: with the default axes 1 and 2 and a single component, 2 > 1 raises
    // the error.
    if (std::max(r.pcX, r.pcY) <= m1) return;
    throw ElmkException(Format("--pcs %d,%d: the shapes vary along %d principal component%s only",
                               r.pcX, r.pcY, m1, m1 == 1 ? "" : "s"));
}

// The shapes at the smallest and the largest PC1 score of the OTUs.
std::vector<PcaPlan::Shape> Pc1Ends(const Workspace& ws, const Morphospace& m) {
    // Without a component there is no score to read, so no shapes are returned.
    if (m.nComponents() < 1) return {};
    // Component 0 is used whatever axes the plan has: --pcs 2,3 still gives the ends of PC1. The
    // search starts from the first OTU's score, so the space needs at least one OTU.
    double lo = m.otuScore(0, 0), hi = lo;
    for (int r = 1; r < m.nOTUs(); ++r) {
        lo = std::min(lo, m.otuScore(r, 0));
        hi = std::max(hi, m.otuScore(r, 0));
    }
    std::vector<PcaPlan::Shape> ends{{"pc1-min", "pc1-min", Txy(ws.nLM + 3)},
                                     {"pc1-max", "pc1-max", Txy(ws.nLM + 3)}};
    SplineAt(ws, m, {lo}, ends[0].W);
    SplineAt(ws, m, {hi}, ends[1].W);
    return ends;
}

} // namespace

PcaPlan PlanPca(const Workspace& ws, const PcaRequests& requests) {
    PcaPlan plan;
    plan.space = ComputeMorphospace(ws, requests.method);
    plan.axisX = requests.pcX - 1;
    plan.axisY = requests.pcY - 1;
    // The axes matter only to a figure or a point, so data with a single component can still get
    // its tables under the default axes. The check comes before the shapes because PlaneShape uses
    // these axes.
    if (requests.figures || !requests.shapeAt.empty()) CheckAxes(requests, plan.space);
    for (const std::string& xy : requests.shapeAt)
        plan.points.push_back(PlaneShape(ws, plan, xy));
    if (requests.figures) plan.pc1Ends = Pc1Ends(ws, plan.space);
    return plan;
}

void WritePcaFiles(const Workspace& ws, const PcaPlan& plan, const std::string& outDir,
                   const std::function<void(const std::string&)>& note) {
    const auto path = [&outDir](const std::string& name) {
        return (std::filesystem::path(outDir) / name).string();
    };
    WritePcaEigen(path("pca-eigen.csv"), plan.space);
    // Each note follows its write, so a write that throws leaves no line claiming the file.
    note("Wrote " + path("pca-eigen.csv"));
    WritePcaScores(path("pca-scores.csv"), plan.space);
    note("Wrote " + path("pca-scores.csv"));
    WritePcaLoadings(path("pca-loadings.csv"), plan.space);
    note("Wrote " + path("pca-loadings.csv"));
    // Gathered once for all the points. The PC1 ends get no landmark file here.
    const TTreeShapeInputs in = WorkspaceShapeInputs(ws);
    for (const PcaPlan::Shape& p : plan.points) {
        const std::string file = path(p.fileName + ".lmk");
        SaveMappedShape(ws, in, p.W, p.where, file);
        note("Wrote " + file);
    }
}

void ReportPca(const PcaPlan& plan, const std::function<void(const std::string&)>& report) {
    const Morphospace& m = plan.space;
    report("@H......... Principal components of shape .........");
    report(std::string(m.method == PcaMethod::Phylo ? "Phylogenetic" : "Ordinary") +
           Format(" PCA of %d specimens, %d variables: %d components", m.nOTUs(), m.pca.nVars,
                  m.nComponents()));
    report("  PC      Eigenvalue  Percent  Cumulative");
    // Printed from 1 to match the numbering of --pcs, while the arrays are read from 0.
    for (int j = 0; j < m.nComponents(); ++j)
        report(Format("%4d %15.6e %8.2f %11.2f", j + 1, m.pca.eigenvalues[std::size_t(j)],
                      m.pca.percent(j), m.pca.cumulativePercent(j)));
    if (m.nHTUs > 0) report(Format("%d HTUs scored on the same components", m.nHTUs));
}
