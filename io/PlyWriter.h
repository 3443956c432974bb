#pragma once
#include "io/SurfaceMesh.h"

#include <string>

// Writes a mesh as PLY: the vertices as doubles x, y, z, the triangles as lists of three int
// indices (a uchar length first). The encoding is the mesh's own, so that a surface is written
// the way it was read: PlyAscii as text (every coordinate with as many digits as it takes to
// read back exactly), the binary encodings in their byte order; a mesh read from OBJ is
// written as text. Reading the result gives the mesh back unchanged.
std::string PlyBytes(const TSurfaceMesh& mesh);

// The same into a file, through a temporary file (core/SafeFile.h).
void WritePlyFile(const std::string& path, const TSurfaceMesh& mesh);
