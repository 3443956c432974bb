#include "io/PlyWriter.h"

#include "core/SafeFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

namespace {

const char* FormatName(TMeshEncoding e) {
    switch (e) {
    case TMeshEncoding::PlyBinaryLittleEndian:
        return "binary_little_endian";
    case TMeshEncoding::PlyBinaryBigEndian:
        return "binary_big_endian";
    default:
        return "ascii";
    }
}

std::string Header(const TSurfaceMesh& mesh) {
    return std::string("ply\nformat ") + FormatName(mesh.encoding) + " 1.0\nelement vertex " +
           std::to_string(mesh.vertices.size()) +
           "\nproperty double x\nproperty double y\nproperty double z\nelement face " +
           std::to_string(mesh.triangles.size()) +
           "\nproperty list uchar int vertex_indices\nend_header\n";
}

// Shortest text that reads back as the same double.
void AppendReal(std::string& out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendText(std::string& out, const TSurfaceMesh& mesh) {
    for (const TMeshVertex& v : mesh.vertices) {
        AppendReal(out, v[0]);
        out += ' ';
        AppendReal(out, v[1]);
        out += ' ';
        AppendReal(out, v[2]);
        out += '\n';
    }
    for (const TMeshTriangle& t : mesh.triangles)
        out += "3 " + std::to_string(t[0]) + ' ' + std::to_string(t[1]) + ' ' +
               std::to_string(t[2]) + '\n';
}

template <class T> void AppendValue(std::string& out, T v, bool swap) {
    auto b = std::bit_cast<std::array<char, sizeof(T)>>(v);
    if (swap) std::reverse(b.begin(), b.end());
    out.append(b.data(), b.size());
}

void AppendBinary(std::string& out, const TSurfaceMesh& mesh, bool bigEndian) {
    const bool swap = bigEndian != (std::endian::native == std::endian::big);
    out.reserve(out.size() + mesh.vertices.size() * 24 + mesh.triangles.size() * 13);
    for (const TMeshVertex& v : mesh.vertices)
        for (double c : v)
            AppendValue(out, c, swap);
    for (const TMeshTriangle& t : mesh.triangles) {
        out += char(3);
        for (int i : t)
            AppendValue(out, std::int32_t(i), swap);
    }
}

} // namespace

std::string PlyBytes(const TSurfaceMesh& mesh) {
    std::string out = Header(mesh);
    if (mesh.encoding == TMeshEncoding::PlyBinaryLittleEndian ||
        mesh.encoding == TMeshEncoding::PlyBinaryBigEndian)
        AppendBinary(out, mesh, mesh.encoding == TMeshEncoding::PlyBinaryBigEndian);
    else
        AppendText(out, mesh);
    return out;
}

void WritePlyFile(const std::string& path, const TSurfaceMesh& mesh) {
    const std::string bytes = PlyBytes(mesh);
    SafeFile f(path);
    f.out().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.commit();
}
