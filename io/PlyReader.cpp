#include "io/PlyReader.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "io/CoordLines.h"
#include "io/PlyCursor.h"
#include "io/PlyHeader.h"

#include <climits>
#include <cmath>
#include <fstream>

namespace {

// Where the mesh is in the header: the vertex element and its x, y, z properties, and the face
// element (-1 when none) and its list of corners.
struct MeshLayout {
    int vertex = -1;
    int xyz[3] = {-1, -1, -1};
    int face = -1;
    int corners = -1;
};

int FindElement(const TPlyHeader& h, std::string_view name) {
    for (size_t i = 0; i < h.elements.size(); ++i)
        if (h.elements[i].name == name) return int(i);
    return -1;
}

void FindFaceList(const TPlyElement& face, MeshLayout& m) {
    m.corners = face.find("vertex_indices", true);
    if (m.corners < 0) m.corners = face.find("vertex_index", true);
    if (m.corners < 0)
        throw LineError(face.line, "the face element has no list property vertex_indices");
    const TPlyProperty& list = face.properties[size_t(m.corners)];
    if (!PlyTypeIsInteger(list.type))
        throw LineError(face.line, list.name + " must be a list of whole numbers");
}

MeshLayout LayoutOf(const TPlyHeader& h) {
    MeshLayout m;
    m.vertex = FindElement(h, "vertex");
    if (m.vertex < 0) throw ElmkException("the file has no vertex element");
    const TPlyElement& vertex = h.elements[size_t(m.vertex)];
    if (vertex.count > INT_MAX)
        throw LineError(vertex.line, Format("too many vertices: %d", vertex.count));
    const char* names[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        m.xyz[k] = vertex.find(names[k], false);
        if (m.xyz[k] < 0)
            throw LineError(vertex.line,
                            std::string("the vertex element has no property ") + names[k]);
    }
    m.face = FindElement(h, "face");
    if (m.face >= 0) FindFaceList(h.elements[size_t(m.face)], m);
    return m;
}

// The fewest bytes a record of the element takes: a value of each property, a list at least its
// length, and the list of a face's corners three of them.
long long MinRecordBytes(const TPlyElement& e, int corners, const TPlyCursor& c) {
    long long n = 0;
    for (size_t p = 0; p < e.properties.size(); ++p) {
        const TPlyProperty& prop = e.properties[p];
        n += c.minValueBytes(prop.isList ? prop.countType : prop.type);
        if (int(p) == corners) n += 3 * c.minValueBytes(prop.type);
    }
    return n;
}

void CheckCount(const TPlyElement& e, int corners, const TPlyCursor& c) {
    const long long min = MinRecordBytes(e, corners, c);
    if (min > 0 && e.count > (c.bytesLeft() + 1) / min)
        throw LineError(e.line, Format("element %s: %d announced, more than the rest of the file "
                                       "can hold",
                                       e.name, e.count));
}

long long ListLength(TPlyCursor& c, const TPlyProperty& p) {
    const long long n = c.integer(p.countType);
    if (n < 0) c.fail(Format("a list of negative length %d", n));
    return n;
}

void SkipProperty(TPlyCursor& c, const TPlyProperty& p) {
    c.skip(p.type, p.isList ? ListLength(c, p) : 1);
}

// 0, 1, 2 for the vertex property x, y, z; -1 for any other.
int CoordinateOf(const MeshLayout& m, size_t property) {
    for (int k = 0; k < 3; ++k)
        if (m.xyz[k] == int(property)) return k;
    return -1;
}

void ReadVertices(TPlyCursor& c, const TPlyElement& e, const MeshLayout& m, TSurfaceMesh& mesh) {
    mesh.vertices.reserve(size_t(e.count));
    for (long long i = 1; i <= e.count; ++i) {
        c.begin(e, i);
        TMeshVertex v{};
        for (size_t p = 0; p < e.properties.size(); ++p) {
            const int k = CoordinateOf(m, p);
            if (k < 0) {
                SkipProperty(c, e.properties[p]);
                continue;
            }
            v[size_t(k)] = c.real(e.properties[p].type);
            if (!std::isfinite(v[size_t(k)])) c.fail("a coordinate is not a finite number");
        }
        c.end();
        mesh.vertices.push_back(v);
    }
}

// The face's corners as a fan of triangles around the first.
void AddFan(TPlyCursor& c, const std::vector<long long>& corners, long long nVertices,
            TSurfaceMesh& mesh) {
    for (long long i : corners)
        if (i < 0 || i >= nVertices)
            c.fail(Format("vertex index %d is out of range (%d vertices)", i, nVertices));
    for (size_t k = 1; k + 1 < corners.size(); ++k)
        mesh.triangles.push_back({int(corners[0]), int(corners[k]), int(corners[k + 1])});
}

void ReadFaces(TPlyCursor& c, const TPlyElement& e, const MeshLayout& m, long long nVertices,
               TSurfaceMesh& mesh) {
    mesh.triangles.reserve(size_t(e.count));
    std::vector<long long> corners;
    for (long long i = 1; i <= e.count; ++i) {
        c.begin(e, i);
        for (size_t p = 0; p < e.properties.size(); ++p) {
            const TPlyProperty& prop = e.properties[p];
            if (int(p) != m.corners) {
                SkipProperty(c, prop);
                continue;
            }
            const long long n = ListLength(c, prop);
            if (n < 3) c.fail(Format("a face needs 3 corners or more, not %d", n));
            c.integers(prop.type, n, corners);
            AddFan(c, corners, nVertices, mesh);
        }
        c.end();
    }
}

void SkipRecords(TPlyCursor& c, const TPlyElement& e) {
    if (e.properties.empty()) return;
    for (long long i = 1; i <= e.count; ++i) {
        c.begin(e, i);
        for (const TPlyProperty& p : e.properties)
            SkipProperty(c, p);
        c.end();
    }
}

TSurfaceMesh ReadMesh(std::string_view bytes) {
    const TPlyHeader h = ReadPlyHeader(bytes);
    const MeshLayout m = LayoutOf(h);
    std::unique_ptr<TPlyCursor> c =
        h.encoding == TMeshEncoding::PlyAscii
            ? PlyTextCursor(bytes.substr(h.bodyOffset), h.lines + 1)
            : PlyBinaryCursor(bytes, h.bodyOffset, h.encoding == TMeshEncoding::PlyBinaryBigEndian);
    TSurfaceMesh mesh;
    mesh.encoding = h.encoding;
    const long long nVertices = h.elements[size_t(m.vertex)].count;
    for (size_t i = 0; i < h.elements.size(); ++i) {
        const TPlyElement& e = h.elements[i];
        CheckCount(e, int(i) == m.face ? m.corners : -1, *c);
        if (int(i) == m.vertex)
            ReadVertices(*c, e, m, mesh);
        else if (int(i) == m.face)
            ReadFaces(*c, e, m, nVertices, mesh);
        else
            SkipRecords(*c, e);
    }
    return mesh;
}

} // namespace

TSurfaceMesh ReadPlyBytes(std::string_view bytes, const std::string& name) {
    const std::string file = FileNamePart(name);
    try {
        return ReadMesh(bytes);
    } catch (const LineError& e) {
        throw ElmkException(Format("%s, line %d: %s", file, e.line(), e.what()));
    } catch (const ElmkException& e) {
        throw ElmkException(file + ": " + e.what());
    }
}

TSurfaceMesh ReadPlyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw ElmkException("Cannot open file " + path);
    const std::streamoff size = in.tellg();
    if (size < 0) throw ElmkException("Cannot read file " + path);
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw ElmkException("Cannot read file " + path);
    return ReadPlyBytes(bytes, path);
}
