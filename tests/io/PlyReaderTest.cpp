#include "io/PlyReader.h"
#include "AllocationWatch.h"
#include "IoTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

// Bytes from pairs of hex digits; blanks only group them.
std::string Hex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == ' ') continue;
        out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
        ++i;
    }
    return out;
}

std::string Replace(std::string s, std::string_view from, std::string_view to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// Three vertices of 13 bytes (floats x, y, z and a colour byte), then one face of 13 bytes.
const std::string kLittleHeader = "ply\nformat binary_little_endian 1.0\nelement vertex 3\n"
                                  "property float x\nproperty float y\nproperty float z\n"
                                  "property uchar red\nelement face 1\n"
                                  "property list uchar int vertex_indices\nend_header\n";
const std::string kLittleVertices = Hex("0000803F 00000000 00000000 07"   // (1, 0, 0)
                                        "00000000 00000040 00000000 07"   // (0, 2, 0)
                                        "00000000 00000000 000080BF 07"); // (0, 0, -1)
const std::string kLittleFace = Hex("03 00000000 01000000 02000000");

// Values of several types in big-endian order: x double, y short, z uchar, a list of floats
// and, on the faces, ushort lengths, uint indices and a flag byte after the list.
const std::string kBigHeader = "ply\nformat binary_big_endian 1.0\ncomment types\n"
                               "element vertex 4\nproperty double x\nproperty short y\n"
                               "property uchar z\nproperty list uchar float extra\n"
                               "element face 2\nproperty list ushort uint vertex_indices\n"
                               "property uchar flags\nend_header\n";
const std::string kBigBody = Hex("3FF8000000000000 FFFE 09 02 3F800000 40000000" // 1.5 -2 9
                                 "BFD0000000000000 012C 00 00"                   // -0.25 300 0
                                 "0000000000000000 0001 FF 01 3F800000"          // 0 1 255
                                 "4000000000000000 0000 01 00"                   // 2 0 1
                                 "0003 00000000 00000001 00000002 05"
                                 "0004 00000000 00000001 00000003 00000002 00");

const std::string kTextHeader = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                "property float y\nproperty float z\nelement face 1\n"
                                "property list uchar int vertex_indices\nend_header\n";
const std::string kTextBody = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"; // lines 10 to 13

std::string ErrorOf(const std::string& bytes) {
    return ErrorMessageOf([&] { ReadPlyBytes(bytes, "/some/folder/m.ply"); });
}

} // namespace

TEST(PlyReader, ReadsVerticesAndTrianglesOfEveryEncoding) {
    const std::string pyramid = Fixture("square-pyramid.ply");
    const std::vector<TMeshVertex> pyramidVertices = {
        {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 3}};
    // The quad 0 3 2 1 as a fan around vertex 0, then the four sides.
    const std::vector<TMeshTriangle> pyramidTriangles = {{0, 3, 2}, {0, 2, 1}, {0, 1, 4},
                                                         {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<TMeshVertex> vertices;
        std::vector<TMeshTriangle> triangles;
        TMeshEncoding encoding;
    } cases[] = {
        {"text", pyramid, pyramidVertices, pyramidTriangles, TMeshEncoding::PlyAscii},
        {"text with CRLF", Replace(pyramid, "\n", "\r\n"), pyramidVertices, pyramidTriangles,
         TMeshEncoding::PlyAscii},
        {"little endian",
         kLittleHeader + kLittleVertices + kLittleFace,
         {{1, 0, 0}, {0, 2, 0}, {0, 0, -1}},
         {{0, 1, 2}},
         TMeshEncoding::PlyBinaryLittleEndian},
        {"big endian",
         kBigHeader + kBigBody,
         {{1.5, -2, 9}, {-0.25, 300, 0}, {0, 1, 255}, {2, 0, 1}},
         {{0, 1, 2}, {0, 1, 3}, {0, 3, 2}},
         TMeshEncoding::PlyBinaryBigEndian},
        {"vertex_index, faces before vertices",
         "ply\nformat ascii 1.0\nelement face 1\nproperty list uchar uint vertex_index\n"
         "element vertex 3\nproperty float z\nproperty float y\nproperty float x\nend_header\n"
         "3 2 1 0\n1 2 3\n4 5 6\n7 8 9\n",
         {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}},
         {{2, 1, 0}},
         TMeshEncoding::PlyAscii},
        {"points without faces",
         "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty double y\n"
         "property double z\nend_header\n1 2 3\n\n-4 5e-1 6\n",
         {{1, 2, 3}, {-4, 0.5, 6}},
         {},
         TMeshEncoding::PlyAscii},
    };
    for (const auto& c : cases) {
        const TSurfaceMesh m = ReadPlyBytes(c.bytes, "m.ply");
        EXPECT_THAT(m.vertices, ElementsAreArray(c.vertices)) << c.name;
        EXPECT_THAT(m.triangles, ElementsAreArray(c.triangles)) << c.name;
        EXPECT_EQ(m.encoding, c.encoding) << c.name;
    }
}

TEST(PlyReader, FilesAreNamedInMessages) {
    const std::string path = std::string(ARBOLIN_FIXTURES_DIR) + "/square-pyramid.ply";
    EXPECT_EQ(ReadPlyFile(path).triangles.size(), 6u);
    EXPECT_THROW_MSG(ReadPlyFile(std::string(ARBOLIN_FIXTURES_DIR) + "/bad-index.ply"),
                     ElmkException,
                     "bad-index.ply, line 13: face 1 of 1: vertex index 3 is out of range (3 "
                     "vertices)");
    EXPECT_THROW_MSG(ReadPlyFile(path + ".none"), ElmkException,
                     "Cannot open file " + path + ".none");
}

TEST(PlyReader, MalformedHeadersRaiseTheirMessages) {
    const std::string v = "element vertex 1\nproperty float x\nproperty float y\n"
                          "property float z\n";
    const std::string ascii = "ply\nformat ascii 1.0\n";
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"PLY\nformat ascii 1.0\n" + v + "end_header\n",
         "m.ply, line 1: not a PLY file: the first line must be \"ply\""},
        {"", "m.ply, line 1: not a PLY file: the first line must be \"ply\""},
        {"ply\nformat ascii 2.0\n" + v + "end_header\n",
         "m.ply, line 2: unknown format version: 2.0"},
        {"ply\nformat binary_middle_endian 1.0\n", "m.ply, line 2: unknown format: "
                                                   "binary_middle_endian"},
        {"ply\nformat ascii\n", "m.ply, line 2: bad format line: format ascii"},
        {ascii + "element vertex -3\n", "m.ply, line 3: bad element count: -3"},
        {ascii + "element vertex 3x\n", "m.ply, line 3: bad element count: 3x"},
        {ascii + "element vertex\n", "m.ply, line 3: bad element line: element vertex"},
        {ascii + "property float x\n", "m.ply, line 3: property line before any element line"},
        {ascii + "element vertex 1\nproperty float128 x\n",
         "m.ply, line 4: unknown property type: float128"},
        {ascii + "element face 1\nproperty list float int vertex_indices\n",
         "m.ply, line 4: a list length must be of an integer type: float"},
        {ascii + "element face 1\nproperty list uchar int\n",
         "m.ply, line 4: bad property line: property list uchar int"},
        {ascii + "elephant 3\n", "m.ply, line 3: unknown header line: elephant 3"},
        {ascii + v, "m.ply: the header has no end_header line"},
        {"ply\n" + v + "end_header\n", "m.ply, line 6: no format line before end_header"},
        {ascii + "element point 1\nproperty float x\nend_header\n1\n",
         "m.ply: the file has no vertex element"},
        {ascii + "element vertex 1\nproperty float x\nproperty float y\n"
                 "property list uchar float z\nend_header\n",
         "m.ply, line 3: the vertex element has no property z"},
        {ascii + v + "element face 1\nproperty list uchar int corners\nend_header\n",
         "m.ply, line 7: the face element has no list property vertex_indices"},
        {ascii + v + "element face 1\nproperty list uchar float vertex_indices\nend_header\n",
         "m.ply, line 7: vertex_indices must be a list of whole numbers"},
        {ascii + "element vertex 3000000000\n" + v.substr(17) + "end_header\n",
         "m.ply, line 3: too many vertices: 3000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.bytes;
}

TEST(PlyReader, MalformedTextRecordsNameTheirLines) {
    const struct {
        std::string body;
        std::string message;
    } cases[] = {
        {"0 0 0\n1 0\n0 1 0\n3 0 1 2\n",
         "m.ply, line 11: vertex 2 of 3: fewer values than the element's properties take"},
        {"0 0 0 5\n1 0 0\n0 1 0\n3 0 1 2\n",
         "m.ply, line 10: vertex 1 of 3: more values than the element's properties take"},
        {"0 0 0\n1 x 0\n0 1 0\n3 0 1 2\n",
         "m.ply, line 11: vertex 2 of 3: 'x' is not a valid floating point value"},
        {"0 0 0\n1 0 0\n0 nan 0\n3 0 1 2\n",
         "m.ply, line 12: vertex 3 of 3: 'nan' is not a finite number"},
        // trailing blanks: the 8 bytes a face of three corners takes at least
        {"0 0 0\n1 0 0\n0 1 0\n2 0 1  \n",
         "m.ply, line 13: face 1 of 1: a face needs 3 corners or more, not 2"},
        {"0 0 0\n1 0 0\n0 1 0\n3 0 1 -1\n",
         "m.ply, line 13: face 1 of 1: vertex index -1 is out of range (3 vertices)"},
        {"0 0 0\n1 0 0\n0 1 0\n3 0 1.5 2\n",
         "m.ply, line 13: face 1 of 1: '1.5' is not a whole number"},
        {"0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n",
         "m.ply, line 13: face 1 of 1: fewer values than the element's properties take"},
        {"0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n",
         "m.ply, line 13: face 1 of 1: a list of negative length -3"},
        {"0 0 0\n1 0 0\n0 1 0\n        \n",
         "m.ply, line 14: face 1 of 1: the file ends before this record"},
        {"0 0 0\n1 0 0\n\n0 1 0\n",
         "m.ply, line 7: element face: 1 announced, more than the rest of the file can hold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(kTextHeader + c.body), c.message) << c.body;
}

TEST(PlyReader, MalformedBinaryRecordsNameTheirBytes) {
    // The byte where the face starts, after the vertices of 13 bytes each.
    auto faceAt = [](const std::string& header) { return std::to_string(header.size() + 39); };
    const std::string withList = Replace(kLittleHeader, "list uchar int", "list uint int");
    const std::string withCharList = Replace(kLittleHeader, "list uchar int", "list char int");
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {kLittleHeader + kLittleVertices + Hex("04 00000000 01000000 02000000"),
         "m.ply: face 1 of 1 at byte " + faceAt(kLittleHeader) +
             ": the file ends inside this record"},
        {kLittleHeader + kLittleVertices.substr(0, 30),
         "m.ply, line 3: element vertex: 3 announced, more than the rest of the file can hold"},
        {kLittleHeader + kLittleVertices + Hex("03 00000000 01000000 03000000"),
         "m.ply: face 1 of 1 at byte " + faceAt(kLittleHeader) +
             ": vertex index 3 is out of range (3 vertices)"},
        {kLittleHeader + Hex("0000C07F") + kLittleVertices.substr(4) + kLittleFace,
         "m.ply: vertex 1 of 3 at byte " + std::to_string(kLittleHeader.size()) +
             ": a coordinate is not a finite number"},
        {withList + kLittleVertices + Hex("FFFFFFFF 00000000 01000000 02000000"),
         "m.ply: face 1 of 1 at byte " + faceAt(withList) + ": the file ends inside this record"},
        {withCharList + kLittleVertices + Hex("FF 00000000 01000000 02000000"),
         "m.ply: face 1 of 1 at byte " + faceAt(withCharList) + ": a list of negative length -1"},
        // A face takes a length and three corners: 13 bytes cannot hold two.
        {Replace(kLittleHeader, "face 1", "face 2") + kLittleVertices + kLittleFace,
         "m.ply, line 8: element face: 2 announced, more than the rest of the file can hold"},
        {Replace(kLittleHeader, "face 1", "face 100000000") + kLittleVertices + kLittleFace,
         "m.ply, line 8: element face: 100000000 announced, more than the rest of the file can "
         "hold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.message;
}

// A count or list length that the file cannot hold is refused before anything of its size is
// allocated.
TEST(PlyReader, AnnouncedSizesAreCheckedBeforeAllocating) {
    const std::string cases[] = {
        Replace(kTextHeader, "vertex 3", "vertex 1000000000") + kTextBody,
        Replace(kLittleHeader, "vertex 3", "vertex 1000000000") + kLittleVertices + kLittleFace,
        Replace(kLittleHeader, "list uchar int", "list uint int") + kLittleVertices +
            Hex("FFFFFFF0 00000000 01000000 02000000"),
    };
    for (const std::string& bytes : cases) {
        AllocationWatch watch;
        EXPECT_NE(ErrorOf(bytes), "(no error)");
        EXPECT_LT(watch.largest(), 4096u) << bytes.substr(0, 60);
    }
}
