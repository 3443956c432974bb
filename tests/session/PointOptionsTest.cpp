// The point options of the data (curves, points kept) applied to a reference as well, so that
// the reference has the data's points in their order.
#include "TestSupport.h"
#include "session/Workspace.h"

#include <gtest/gtest.h>

namespace {

// A triangle of landmarks and one curve of four points; specimen s is moved by s.
std::string Specimen(int s) {
    const double pts[7][2] = {{0, 0},     {4, 0},     {2, 3},     {0.5, 0.1},
                              {1.5, 0.2}, {2.5, 0.1}, {3.5, -0.1}};
    auto line = [s](const double* p) {
        return std::to_string(p[0] + s + 0.01 * s * p[1]) + " " +
               std::to_string(p[1] - s + 0.02 * s * p[0]) + "\n";
    };
    std::string text = "LM=3\n";
    for (int i = 0; i < 3; ++i)
        text += line(pts[i]);
    text += "CURVES=1\nPOINTS=4\n";
    for (int i = 3; i < 7; ++i)
        text += line(pts[i]);
    return text + "ID=" + std::to_string(s) + "\n";
}

} // namespace

TEST(PointOptions, AReferenceGetsTheDataPointsCurvesAndPointsKept) {
    TempDir dir;
    std::vector<std::string> report;
    Workspace ws([&report](const std::string& l) { report.push_back(l); });
    ws.DataOpts.KeepLandmarks = "1-3,5-6";
    const std::string data = dir.file("data.tps");
    WriteWholeFile(data, Specimen(1) + Specimen(2) + Specimen(3));
    ws.openData(data);
    ASSERT_EQ(ws.nLM, 5);

    const std::string reference = dir.file("reference.tps");
    WriteWholeFile(reference, Specimen(7));
    report.clear();
    ws.openReference(reference);
    ASSERT_TRUE(ws.RefSpecimen);
    EXPECT_EQ(ws.nLM, 5);
    ASSERT_EQ(ws.RefSpecimen->nLM(), 5);
    // Point 4 kept is the curve's second point (7 read: 3 landmarks, then the curve).
    EXPECT_NEAR(ws.RefSpecimen->GetXY(4).x, 1.5 + 7 + 0.01 * 7 * 0.2, 1e-9);
    EXPECT_NEAR(ws.RefSpecimen->GetXY(4).y, 0.2 - 7 + 0.02 * 7 * 1.5, 1e-9);
    EXPECT_EQ(report, (std::vector<std::string>{"@HReference file: " + reference,
                                                "1 curve, 4 points read as semilandmarks 4 to 7",
                                                "Points used: 1-3, 5-6 (5 of 7)"}));
    ws.consensus();
    ASSERT_TRUE(ws.WeightMatrix);
    EXPECT_EQ(ws.WeightMatrix->nRows(), 3);
}
