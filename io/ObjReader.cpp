#include "io/ObjReader.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/FileMessages.h"
#include "io/PointRows.h"
#include "io/Tokens.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

TMeshVertex VertexOf(const std::vector<std::string_view>& w) {
    if (w.size() < 4) throw ElmkException("a vertex needs three coordinates");
    return {PointDecimalValue(w[1]), PointDecimalValue(w[2]), PointDecimalValue(w[3])};
}

// The 0-based vertex of a corner "v", "v/t", "v//n" or "v/t/n".
int CornerVertex(std::string_view corner, size_t nVertices) {
    const std::string_view v = corner.substr(0, corner.find('/'));
    long long i = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
    const bool slashes = std::count(corner.begin(), corner.end(), '/') <= 2;
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || !slashes)
        throw ElmkException("'" + std::string(corner) + "' is not a face corner");
    const long long n = static_cast<long long>(nVertices);
    const long long index = i < 0 ? n + i : i - 1;
    if (i == 0 || index < 0 || index >= n)
        throw ElmkException(Format("vertex %d is not defined (%d vertices so far)", i, n));
    return int(index);
}

void AddFace(const std::vector<std::string_view>& w, TSurfaceMesh& mesh) {
    if (w.size() < 4)
        throw ElmkException(Format("a face needs 3 corners or more, not %d", w.size() - 1));
    const size_t n = mesh.vertices.size();
    const int first = CornerVertex(w[1], n);
    int previous = CornerVertex(w[2], n);
    for (size_t k = 3; k < w.size(); ++k) {
        const int next = CornerVertex(w[k], n);
        mesh.triangles.push_back({first, previous, next});
        previous = next;
    }
}

void ReadLines(TextReader& f, TSurfaceMesh& mesh) {
    std::string line;
    std::vector<std::string_view> w;
    while (!f.eof()) {
        f.readLine(line);
        SplitWords(line, w);
        if (w.empty()) continue;
        if (w[0] == "v") {
            if (mesh.vertices.size() >= size_t(INT_MAX)) throw ElmkException("too many vertices");
            mesh.vertices.push_back(VertexOf(w));
        } else if (w[0] == "f") {
            AddFace(w, mesh);
        }
    }
}

} // namespace

TSurfaceMesh ReadObjFile(TextReader& f) {
    TSurfaceMesh mesh;
    mesh.encoding = TMeshEncoding::Obj;
    std::string refusal;
    ReadNamingFile(
        f, true,
        [&] {
            ReadLines(f, mesh);
            return true;
        },
        refusal);
    return mesh;
}

TSurfaceMesh ReadObjFile(const std::string& path) {
    TextReader f(path);
    return ReadObjFile(f);
}
