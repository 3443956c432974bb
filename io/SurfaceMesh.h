#pragma once
#include <array>
#include <cstddef>
#include <vector>

// How a surface file held its data: PLY as text or binary of either byte order, or OBJ. A mesh
// remembers it so that it is written back the way it came.
enum class TMeshEncoding { PlyAscii, PlyBinaryLittleEndian, PlyBinaryBigEndian, Obj };

using TMeshVertex = std::array<double, 3>;
// Three 0-based vertex indices.
using TMeshTriangle = std::array<int, 3>;

// A triangulated surface: its vertices and the triangles between them.
struct TSurfaceMesh {
    std::vector<TMeshVertex> vertices;
    std::vector<TMeshTriangle> triangles;
    TMeshEncoding encoding = TMeshEncoding::PlyAscii;

    bool operator==(const TSurfaceMesh&) const = default;
};

// Meshes with more triangles than this are drawn as a thinned wireframe (io/MeshWireframe.h)
// rather than as shaded triangles, so that a view stays responsive.
constexpr std::size_t kMeshTriangleLimit = 2'000'000;
