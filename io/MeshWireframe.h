#pragma once
#include "io/SurfaceMesh.h"

#include <array>
#include <cstddef>
#include <vector>

// A line between two vertices (0-based indices).
using TMeshEdge = std::array<int, 2>;

// The edges of the mesh's triangles, thinned to at most maxEdges: every k-th triangle gives its
// three edges, k the smallest step that keeps within the limit (1, all triangles, when they fit).
// An edge two kept triangles share is listed twice. Fewer than 3 edges allowed give none.
std::vector<TMeshEdge> WireframeEdges(const TSurfaceMesh& mesh, std::size_t maxEdges);
