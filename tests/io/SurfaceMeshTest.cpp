#include "IoTestUtil.h"
#include "io/MeshWireframe.h"
#include "io/PlyReader.h"
#include "io/PlyWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using ::testing::ElementsAre;

namespace {

const std::string kHeaderEnd = "element vertex 3\nproperty double x\nproperty double y\n"
                               "property double z\nelement face 1\n"
                               "property list uchar int vertex_indices\nend_header\n";

TSurfaceMesh Triangle(TMeshEncoding encoding) {
    return {{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}}, encoding};
}

// Values that a careless writer loses: digits beyond the sixth, extremes, a negative zero.
TSurfaceMesh Awkward(TMeshEncoding encoding) {
    return {{{0.1, 1.0 / 3, -0.0},
             {1e300, -4.9e-324, std::numeric_limits<double>::max()},
             {123456.789012345, -2, 7}},
            {{0, 1, 2}, {2, 1, 0}},
            encoding};
}

} // namespace

TEST(PlyWriter, WritesTheHeaderAndTheRecordsOfEachEncoding) {
    const struct {
        TMeshEncoding encoding;
        std::string bytes;
    } cases[] = {
        {TMeshEncoding::PlyAscii,
         "ply\nformat ascii 1.0\n" + kHeaderEnd + "1 0 0\n0 0 0\n0 0 0\n3 0 1 2\n"},
        {TMeshEncoding::Obj,
         "ply\nformat ascii 1.0\n" + kHeaderEnd + "1 0 0\n0 0 0\n0 0 0\n3 0 1 2\n"},
        {TMeshEncoding::PlyBinaryLittleEndian,
         "ply\nformat binary_little_endian 1.0\n" + kHeaderEnd +
             std::string("\0\0\0\0\0\0\xF0\x3F", 8) + std::string(64, '\0') + "\3" +
             std::string("\0\0\0\0\1\0\0\0\2\0\0\0", 12)},
        {TMeshEncoding::PlyBinaryBigEndian, "ply\nformat binary_big_endian 1.0\n" + kHeaderEnd +
                                                "\x3F\xF0" + std::string(70, '\0') + "\3" +
                                                std::string("\0\0\0\0\0\0\0\1\0\0\0\2", 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlyBytes(Triangle(c.encoding)), c.bytes) << int(c.encoding);
}

TEST(PlyWriter, ReadingWhatWasWrittenGivesTheMeshBack) {
    for (TMeshEncoding e : {TMeshEncoding::PlyAscii, TMeshEncoding::PlyBinaryLittleEndian,
                            TMeshEncoding::PlyBinaryBigEndian})
        EXPECT_EQ(ReadPlyBytes(PlyBytes(Awkward(e)), "m.ply"), Awkward(e)) << int(e);
    TempDir dir;
    const std::string path = dir.file("awkward.ply");
    WritePlyFile(path, Awkward(TMeshEncoding::PlyBinaryLittleEndian));
    EXPECT_EQ(ReadPlyFile(path), Awkward(TMeshEncoding::PlyBinaryLittleEndian));
    // A mesh read from OBJ comes back as text.
    EXPECT_EQ(ReadPlyBytes(PlyBytes(Awkward(TMeshEncoding::Obj)), "m.ply"),
              Awkward(TMeshEncoding::PlyAscii));
}

TEST(MeshWireframe, KeepsEveryKthTriangleWithinTheLimit) {
    TSurfaceMesh m;
    for (int t = 0; t < 10; ++t)
        m.triangles.push_back({t, t + 1, t + 2});
    const struct {
        size_t maxEdges;
        std::vector<int> firstCorners; // of the triangles kept
    } cases[] = {
        {30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, // all fit
        {100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {29, {0, 2, 4, 6, 8}}, // 9 triangles allowed: every second
        {12, {0, 3, 6, 9}},    // 4 allowed: every third
        {3, {0}},
        {2, {}},
    };
    for (const auto& c : cases) {
        std::vector<TMeshEdge> want;
        for (int t : c.firstCorners) {
            want.push_back({t, t + 1});
            want.push_back({t + 1, t + 2});
            want.push_back({t + 2, t});
        }
        EXPECT_EQ(WireframeEdges(m, c.maxEdges), want) << c.maxEdges;
    }
    EXPECT_THAT(WireframeEdges(TSurfaceMesh{}, 30), ElementsAre());
}
