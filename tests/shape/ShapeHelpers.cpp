/*
 * Builds the small specimens, lists and file readings the shape tests start from, and records
 * warnings while a test runs. Lists and files both go through MakeSpecimen, so each specimen
 * arrives with its centroid and bounds already computed.
 */
#include "ShapeHelpers.h"

#include "core/Hooks.h"

#include <fstream>
#include <sstream>

std::unique_ptr<TSpecimen> MakeSpecimen(const std::vector<std::pair<double, double>>& pts,
                                        const std::string& id) {
    auto s = std::make_unique<TSpecimen>(static_cast<int>(pts.size()), 2);
    // PutXY counts landmarks from 1, so pair i goes to landmark i + 1.
    for (size_t i = 0; i < pts.size(); ++i)
        s->PutXY(static_cast<int>(i) + 1, {pts[i].first, pts[i].second});
    s->setID(id);
    s->Centroids();
    s->MinMax();
    return s;
}

std::unique_ptr<TdataList> MakeList(const std::vector<std::vector<std::pair<double, double>>>& s) {
    auto list = std::make_unique<TdataList>();
    for (const auto& pts : s)
        list->Add(MakeSpecimen(pts));
    return list;
}

std::unique_ptr<TdataList> ReadSimpleLmk(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nullptr;
    auto list = std::make_unique<TdataList>();
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("LM=", 0) != 0) continue;
        const int n = std::stoi(line.substr(3));
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < n && std::getline(in, line); ++i) {
            std::istringstream ls(line);
            double x = 0, y = 0;
            ls >> x >> y;
            pts.emplace_back(x, y);
        }
        // Only the line right after the points is tried as the ID; anything else there is consumed
        // and the ID stays empty.
        std::getline(in, line);
        list->Add(MakeSpecimen(pts, line.rfind("ID=", 0) == 0 ? line.substr(3) : ""));
    }
    return list;
}

std::string ApesPath() {
    return std::string(ARBOLIN_SHARED_DIR) + "/data/apes/apes.lmk";
}

WarningCapture::WarningCapture() {
    SetWarningHook([this](const std::string& m) { messages.push_back(m); });
}

WarningCapture::~WarningCapture() {
    // The hook's lambda holds this object's address, so it must be cleared before messages is
    // destroyed.
    SetWarningHook({});
}
