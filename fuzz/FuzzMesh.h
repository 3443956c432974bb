#pragma once
#include "fuzz/FuzzInput.h"
#include "io/PlyReader.h"
#include "io/PlyWriter.h"

#include <cmath>

// What every surface read must be: finite coordinates, triangles of its own vertices, and the
// same mesh again after the PLY writer and reader (a mesh from OBJ comes back as text PLY).
inline void CheckMesh(const TSurfaceMesh& m) {
    for (const TMeshVertex& v : m.vertices)
        FuzzCheck(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]),
                  "mesh: a coordinate that is not a finite number");
    const long long n = static_cast<long long>(m.vertices.size());
    for (const TMeshTriangle& t : m.triangles)
        for (int i : t)
            FuzzCheck(i >= 0 && i < n, "mesh: a triangle names a vertex it does not have");
    TSurfaceMesh want = m;
    if (want.encoding == TMeshEncoding::Obj) want.encoding = TMeshEncoding::PlyAscii;
    FuzzCheck(ReadPlyBytes(PlyBytes(m), "back.ply") == want,
              "mesh: changed by writing and reading it back");
}
