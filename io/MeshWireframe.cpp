#include "io/MeshWireframe.h"

std::vector<TMeshEdge> WireframeEdges(const TSurfaceMesh& mesh, std::size_t maxEdges) {
    const std::size_t n = mesh.triangles.size();
    const std::size_t kept = maxEdges / 3; // triangles allowed
    std::vector<TMeshEdge> edges;
    if (kept == 0 || n == 0) return edges;
    const std::size_t step = (n + kept - 1) / kept;
    edges.reserve(3 * ((n + step - 1) / step));
    for (std::size_t t = 0; t < n; t += step) {
        const TMeshTriangle& c = mesh.triangles[t];
        edges.push_back({c[0], c[1]});
        edges.push_back({c[1], c[2]});
        edges.push_back({c[2], c[0]});
    }
    return edges;
}
