#pragma once
#include "io/SurfaceMesh.h"

#include <string>
#include <string_view>

// Reads a PLY surface (format ascii, binary_little_endian or binary_big_endian 1.0).
//
// The vertices are the x, y and z properties of the "vertex" element, of any numeric type;
// its other properties (normals, colours, lists) are passed over. The triangles come from the
// list property vertex_indices (or vertex_index) of the "face" element, whose length and items
// may be of any integer type; a face of more than three corners becomes a fan of triangles
// around its first corner. A file without faces gives the vertices alone. Other elements,
// comment and obj_info lines are passed over.
//
// Faults raise ElmkException naming the file: "<name>, line <n>: <message>" for a header line
// and for the records of a text body, "<name>: <element> <i> of <n> at byte <offset>:
// <message>" for a binary record (io/PlyHeader.h and io/PlyCursor.h list the messages). The
// reader's own are:
//   "the file has no vertex element"
//   "the vertex element has no property x" (y, z)
//   "the face element has no list property vertex_indices"
//   "<property> must be a list of whole numbers"   (on the face element's line)
//   "too many vertices: <n>"                      (more than a vertex index can name)
//   "element <name>: <n> announced, more than the rest of the file can hold"
//   "a list of negative length <n>"
//   "a face needs 3 corners or more, not <n>"
//   "vertex index <i> is out of range (<n> vertices)"
//   "a coordinate is not a finite number"
// and a text value that is no number gives the message of io/PointRows.h's PointDecimalValue.
TSurfaceMesh ReadPlyFile(const std::string& path);

// The same from the bytes of a file; `name` names it in messages (without its folder).
TSurfaceMesh ReadPlyBytes(std::string_view bytes, const std::string& name);
