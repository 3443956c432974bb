#pragma once
#include "core/TextReader.h"
#include "io/SurfaceMesh.h"

#include <string>

// Reads the surface of an OBJ file: "v x y z" lines give the vertices (further numbers on the
// line, such as w or a colour, are ignored), "f" lines the faces, each corner written as v, v/t,
// v//n or v/t/n. A vertex index counts from 1; a negative one counts back from the last vertex
// given so far (-1 is the last). A face of more than three corners becomes a fan of triangles
// around its first corner. Every other line (normals, texture coordinates, groups, materials,
// comments) is passed over. The mesh's encoding is Obj.
//
// Faults raise ElmkException "<name>, line <n>: <message>", with the messages
//   "a vertex needs three coordinates"
//   "a face needs 3 corners or more, not <n>"
//   "'<corner>' is not a face corner"
//   "vertex <i> is not defined (<n> vertices so far)"
//   "too many vertices"                        (more than a vertex index can name)
// and those of io/PointRows.h's PointDecimalValue for a coordinate that is no number.
TSurfaceMesh ReadObjFile(TextReader& f);
TSurfaceMesh ReadObjFile(const std::string& path);
