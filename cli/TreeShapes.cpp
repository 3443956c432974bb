#include "cli/TreeShapes.h"

#include "core/ElmkException.h"
#include "io/SpecimenWriters.h"
#include "plot/Dendrogram.h"
#include "plot/FrameWeights.h"
#include "plot/SeqPlayer.h"
#include "plot/TreePoints.h"

#include <filesystem>

namespace {
// The pixels of the batch's layout only decide which frames of a path share a place.
constexpr int kLayoutWidth = 800;
constexpr int kLayoutPitch = 20;
constexpr int kLayoutMargin = 5;

TTreeShapeInputs ShapeInputs(const Workspace& ws) {
    return {ws.WeightMatrix.get(), ws.HTUWeightMatrix.get(),
            TShapeInputs{ws.RefSpecimen.get(), ws.PrincipalWarps.get(), ws.UniformBasis.get(),
                         ws.LInverse.get(), ws.BendingEnergies.get(), ws.RefOriginal.get(),
                         ws.RefRotation.get()}};
}

std::unique_ptr<TSpecimen> ShapeAt(const Workspace& ws, const TTreeShapeInputs& in,
                                   const TDendrogram& d, bool vertical, int number, double p,
                                   const std::string& id) {
    TVect scores;
    PointWeights(vertical, number, p, d.HorizLines, in, scores);
    Txy W(ws.nLM + 3);
    ScoresToCoefficients(in, scores, W);
    auto T = std::make_unique<TSpecimen>(ws.nLM, 2);
    MappedShape(in, W, *T);
    T->setID(id);
    T->setComment("computed by Arbolin");
    return T;
}

// The point's name as a file-name part: ':' and path separators become '-'.
std::string FileNamePart(std::string where) {
    for (char& c : where)
        if (c == ':' || c == '/' || c == '\\') c = '-';
    return where;
}

TTreePoint Point(const std::string& option, const std::string& argument, const std::string& where,
                 const Workspace& ws, const TDendrogram& d) {
    try {
        return NamedTreePoint(where, d, *ws.TreeMx, ws.OTULabels.get());
    } catch (const ElmkException& e) {
        throw ElmkException(option + " " + argument + ": " + e.what());
    }
}

std::unique_ptr<TdataList> SequenceShapes(const Workspace& ws, const TTreeShapeInputs& in,
                                          const TDendrogram& d, const std::string& sequence) {
    const std::string option = "--sequence";
    size_t comma = sequence.find(',');
    if (comma == std::string::npos || sequence.find(',', comma + 1) != std::string::npos)
        throw ElmkException(option + " " + sequence + ": give FROM,TO");
    std::string from = sequence.substr(0, comma), to = sequence.substr(comma + 1);
    TTreePoint a = Point(option, sequence, from, ws, d);
    TTreePoint b = Point(option, sequence, to, ws, d);
    std::unique_ptr<TVisSeqList> path = PathBetween(a, b, d, *ws.Clusters, ws.nLM);
    if (!path)
        throw ElmkException(option + " " + sequence + ": '" + to + "' does not lie below '" + from +
                            "'");
    auto shapes = std::make_unique<TdataList>();
    int k = 0;
    for (int f : PlayedFrames(*path)) {
        const TVisFrame& frame = (*path)[f - 1];
        shapes->Add(
            ShapeAt(ws, in, d, frame.Vert, frame.Num, frame.Prop, "Seq. " + std::to_string(++k)));
    }
    return shapes;
}
} // namespace

void WriteTreeShapes(const Workspace& ws, const TreeShapeRequests& requests,
                     const std::string& outDir,
                     const std::function<void(const std::string&)>& note) {
    if (requests.shapeAt.empty() && requests.sequence.empty()) return;
    if (!ws.TreeMx || !ws.Clusters || !ws.HTUWeightMatrix)
        throw ElmkException("--shape-at and --sequence need a fitted ultrametric tree");
    const int n = ws.TreeMx->nOTUs();
    TDendrogram d = LayoutDendrogram(
        *ws.TreeMx, TreeScale(n, kLayoutWidth, kLayoutPitch, kLayoutMargin, kLayoutMargin, false));
    TTreeShapeInputs in = ShapeInputs(ws);

    std::vector<std::pair<std::string, std::unique_ptr<TdataList>>> files;
    for (const std::string& where : requests.shapeAt) {
        TTreePoint p = Point("--shape-at", where, where, ws, d);
        auto list = std::make_unique<TdataList>();
        list->Add(ShapeAt(ws, in, d, p.vertical, p.number, p.proportion, where));
        files.emplace_back("shape-" + FileNamePart(where) + ".lmk", std::move(list));
    }
    if (!requests.sequence.empty())
        files.emplace_back("sequence.lmk", SequenceShapes(ws, in, d, requests.sequence));

    for (auto& [name, list] : files) {
        std::string path = (std::filesystem::path(outDir) / name).string();
        SaveSpecimens(path, *list);
        note("Wrote " + path);
    }
}
