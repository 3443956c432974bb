#include "io/ObjReader.h"
#include "IoTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

TSurfaceMesh ReadObj(const std::string& text) {
    TextReader f = TextReader::FromString(text, "/some/folder/m.obj");
    return ReadObjFile(f);
}

} // namespace

TEST(ObjReader, ReadsVerticesAndFacesInEveryCornerForm) {
    const TSurfaceMesh m = ReadObj("# a unit square, then a triangle\nmtllib none.mtl\no square\n"
                                   "v 0 0 0\nv 1 0 0 1.0\nv 1 1 0 0.5 0.5 0.5\nv 0 1 0\n"
                                   "vt 0 0\nvn 0 0 1\ng side\nusemtl red\ns off\n"
                                   "f 1/1/1 2/1 3//1 4\r\n"
                                   "v 2 0 -1.5e1\nf -1 -4 -3\n");
    EXPECT_THAT(m.vertices, ElementsAreArray(std::vector<TMeshVertex>{
                                {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, -15}}));
    // The quad as a fan around its first corner; -1 is the fifth vertex, the last one given.
    EXPECT_THAT(m.triangles, ElementsAre(TMeshTriangle{0, 1, 2}, TMeshTriangle{0, 2, 3},
                                         TMeshTriangle{4, 1, 2}));
    EXPECT_EQ(m.encoding, TMeshEncoding::Obj);
}

TEST(ObjReader, MalformedLinesRaiseTheirMessages) {
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"v 1 2\n", "m.obj, line 1: a vertex needs three coordinates"},
        {"v 1 2 x\n", "m.obj, line 1: 'x' is not a valid floating point value"},
        {"v 1 2 inf\n", "m.obj, line 1: 'inf' is not a finite number"},
        {three + "f 1 2\n", "m.obj, line 4: a face needs 3 corners or more, not 2"},
        {three + "f 1 2 4\n", "m.obj, line 4: vertex 4 is not defined (3 vertices so far)"},
        {three + "f 0 1 2\n", "m.obj, line 4: vertex 0 is not defined (3 vertices so far)"},
        {three + "f -4 1 2\n", "m.obj, line 4: vertex -4 is not defined (3 vertices so far)"},
        {"f 1 2 3\n" + three, "m.obj, line 1: vertex 1 is not defined (0 vertices so far)"},
        {three + "f 1/2/3/4 2 3\n", "m.obj, line 4: '1/2/3/4' is not a face corner"},
        {three + "f 1 a 3\n", "m.obj, line 4: 'a' is not a face corner"},
        {three + "f 1 2 /3\n", "m.obj, line 4: '/3' is not a face corner"},
        {three + "f 1 2 3x//1\n", "m.obj, line 4: '3x//1' is not a face corner"},
    };
    for (const auto& c : cases)
        EXPECT_THROW_MSG(ReadObj(c.text), ElmkException, c.message) << c.text;
}
