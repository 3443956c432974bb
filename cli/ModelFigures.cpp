// The figures of a shape model: the shapes it predicts at the ends of its numeric terms.
#include "cli/BatchFigures.h"
#include "cli/ShapeFigure.h"
#include "cli/TreeShapes.h"
#include "plot/devices/PictureFile.h"
#include "session/Workspace.h"
#include "shape/WarpScores.h"

#include <filesystem>

namespace {

// The spline from the consensus onto a shape of p k aligned coordinates.
Txy SplineOnto(const Workspace& ws, const std::vector<double>& coords, int p, int k) {
    Txy W(p + 3);
    SplineOntoShape(*SpecimenFromRow(coords.data(), p, k), *ws.LInverse, W);
    return W;
}

} // namespace

void BatchFigures::writeModelShapes(const Workspace& ws, const std::string& folder,
                                    const Note& wrote) {
    if (!ws.Model || !ws.LInverse) return;
    const TreeShapePlan noTreePoints; // drawn from the reference, as without a tree
    const ShapeFigure figure(ws, noTreePoints, *treeVisOptions_);
    const int p = ws.Model->nLandmarks, k = ws.Model->nDims;
    for (const TermExtremes& e : NumericTermExtremes(*ws.Model))
        for (const auto& [end, coords] : {std::pair{"min", &e.atMin}, std::pair{"max", &e.atMax}}) {
            const Txy W = SplineOnto(ws, *coords, p, k);
            const TPicture shape =
                ShapePicture(figure, options_.width, options_.height, W, "Visualization");
            for (const std::string& ext : options_.pictureFormats()) {
                const std::string path = (std::filesystem::path(folder) /
                                          ("shape-model-" + e.fileName + "-" + end + "." + ext))
                                             .string();
                WritePicture(path, shape);
                wrote(path);
            }
        }
}
