// Specimens grouped into OTUs by a group table: matching the keys, the specimens left out, the
// group means and their weight rows, and the OTUs left out because the tree lacks them.
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "session/Morphospace.h"
#include "session/Workspace.h"
#include "shape/PartialWarps.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Seven specimens of a pentagon, each bent a little its own way; image names IMG_1 .. IMG_7.
std::string SevenSpecimens() {
    const double base[5][2] = {{0, 1}, {0.95, 0.31}, {0.59, -0.81}, {-0.59, -0.81}, {-0.95, 0.31}};
    std::string text;
    for (int s = 1; s <= 7; ++s) {
        text += "LM=5\n";
        for (int i = 0; i < 5; ++i) {
            const double dx = 0.03 * std::sin(3.1 * s + 1.7 * i);
            const double dy = 0.04 * std::cos(2.3 * s * (i + 1));
            text += std::to_string(2 * base[i][0] + dx + s) + " " +
                    std::to_string(2 * base[i][1] + dy - s) + "\n";
        }
        text +=
            "IMAGE=photos/IMG_" + std::to_string(s) + ".JPG\nID=" + std::to_string(100 + s) + "\n";
    }
    return text;
}

// IMG_4 has no row; IMG_9 has no specimen; groups appear in the data as B, A, C, E.
const char* const kTable = "image;species\n"
                           "IMG_2;A\nIMG_1;B\nIMG_3;A\nIMG_5;B\nIMG_6;C\nIMG_7;E\nIMG_9;D\n";

class GroupsTest : public ::testing::Test {
protected:
    GroupsTest() : ws([this](const std::string& l) { report.push_back(l); }) {
        ws.LmkErrorBox = [this](const std::string& m) { boxes.push_back(m); };
        data = dir.file("heads.lmk");
        WriteWholeFile(data, SevenSpecimens());
        table = dir.file("taxa.csv");
        WriteWholeFile(table, kTable);
        ws.openData(data);
        report.clear();
    }
    TempDir dir;
    std::string data, table;
    std::vector<std::string> report, boxes, questions;
    Workspace ws;
};

} // namespace

TEST_F(GroupsTest, SpecimensWithoutAGroupStopTheCommandUnlessLeftOut) {
    ws.AskYesNo = [this](const std::string& q) {
        questions.push_back(q);
        return false;
    };
    std::vector<unsigned> told;
    ws.Observers.add([&told](unsigned changes) { told.push_back(changes); });
    EXPECT_THROW_MSG(ws.openGroups(table, {}), ElmkException,
                     "1 specimen without a group: leave it out, or give it a group in the table\n"
                     "1 specimen without a row in the group table:\n"
                     "  'IMG_4' (did you mean 'IMG_9'?)\n"
                     "1 row of the group table without a specimen:\n"
                     "  'IMG_9' (line 8) (did you mean 'IMG_4'?)");
    EXPECT_EQ(questions, std::vector<std::string>{"Leave out the 1 specimen without a group?"});
    EXPECT_FALSE(ws.hasGroups());
    EXPECT_EQ(ws.nOTUs, 7);
    EXPECT_EQ(ws.GroupLabel, "");
    // A refused table changes nothing, and nothing in the report describes it as read.
    EXPECT_EQ(report,
              (std::vector<std::string>{"@H......... Groups .........", "Group table: " + table}));
    EXPECT_TRUE(told.empty());

    report.clear();
    ws.openGroups(table, {"", "", true});
    const std::vector<std::string> expected = {
        "@H......... Groups .........",
        "Group table: " + table,
        "Key column 'image' matched to the specimens' image names; group column 'species'",
        "1 specimen without a row in the group table:",
        "  'IMG_4' (did you mean 'IMG_9'?)",
        "1 row of the group table without a specimen:",
        "  'IMG_9' (line 8) (did you mean 'IMG_4'?)",
        "Left out 1 specimen without a group: '104'",
        "Specimens grouped by species: 6 specimens in 4 groups (1 to 2 per group)",
        "2 groups with one specimen: 'C', 'E'",
        " ",
    };
    EXPECT_EQ(report, expected);
    ASSERT_TRUE(ws.hasGroups());
    EXPECT_EQ(ws.Groups->names, (std::vector<std::string>{"B", "A", "C", "E"}));
    EXPECT_EQ(ws.Groups->groupOf, (std::vector<int>{0, 1, 1, 0, 2, 3}));
    EXPECT_EQ(*ws.OTULabels, (std::vector<std::string>{"B", "A", "C", "E"}));
    EXPECT_EQ(ws.nOTUs, 4);
    EXPECT_EQ(ws.nSpecimens, 6);
    EXPECT_EQ(ws.GroupLabel, "Groups: species (4 groups)");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0] & (DataChanged | GroupsChanged | ConsensusChanged),
              DataChanged | GroupsChanged | ConsensusChanged);

    ws.clearGroups();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1] & GroupsChanged);
    EXPECT_FALSE(ws.hasGroups());
    EXPECT_EQ(ws.nOTUs, 7);
    EXPECT_EQ(ws.DataList->Count(), 7);
    EXPECT_EQ(ws.GroupLabel, "");
}

TEST_F(GroupsTest, KeysMatchIdsBeforeImageNames) {
    WriteWholeFile(table, "id,species\n101,X\n102,X\n103,Y\n104,Y\n105,Z\n106,Z\n107,Z\n");
    ws.openGroups(table);
    EXPECT_EQ(report[2], "Key column 'id' matched to the specimens' IDs; group column 'species'");
    EXPECT_EQ(ws.Groups->groupOf, (std::vector<int>{0, 0, 1, 1, 2, 2, 2}));
}

// The group means are the plain means of the aligned specimens, and the weight rows of the
// groups are the partial-warp and uniform scores of those means.
TEST_F(GroupsTest, GroupMeansAndTheirWeightRows) {
    ws.openGroups(table, {"", "", true});
    ws.consensus();
    ASSERT_TRUE(ws.GroupMeans && ws.WeightMatrix && ws.SpecimenWeightMatrix);
    ASSERT_EQ(ws.GroupMeans->Count(), 4);
    EXPECT_EQ(ws.WeightMatrix->nRows(), 4);
    EXPECT_EQ(ws.SpecimenWeightMatrix->nRows(), 6);
    EXPECT_EQ(*ws.WeightMatrix->RowLabs(), (std::vector<std::string>{"B", "A", "C", "E"}));
    const std::vector<std::vector<int>> members = {{0, 3}, {1, 2}, {4}, {5}};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ((*ws.GroupMeans)[g].ID(), ws.Groups->names[size_t(g)]);
        double variance = 0;
        for (int i = 1; i <= 5; ++i)
            for (int d = 1; d <= 2; ++d) {
                double sum = 0;
                for (int s : members[size_t(g)])
                    sum += (*ws.AlignedList)[s].getXY3(i, d);
                const double mean = sum / double(members[size_t(g)].size());
                EXPECT_NEAR((*ws.GroupMeans)[g].getXY3(i, d), mean, 1e-14);
                for (int s : members[size_t(g)])
                    variance += std::pow((*ws.AlignedList)[s].getXY3(i, d) - mean, 2);
            }
        variance /= double(members[size_t(g)].size());
        double byDistances = 0;
        for (int s : members[size_t(g)])
            byDistances += std::pow(ws.GroupDistances[size_t(s)], 2);
        EXPECT_NEAR(byDistances / double(members[size_t(g)].size()), variance, 1e-15);
    }
    EXPECT_GT(ws.GroupDistances[0], 0);
    EXPECT_EQ(ws.GroupDistances[4], 0); // C and E have one specimen each
}

// Scores are linear in the aligned coordinates: the mean of a group's rows is the row of its
// mean, scored on the same warps and, with the uniform fields of the consensus alone
// (Bookstein's), the same uniform scores. The complement's fields come from the whole sample.
TEST_F(GroupsTest, WeightRowsOfTheGroupsAreTheScoresOfTheirMeans) {
    ws.openGroups(table, {"", "", true});
    for (UniformMethodKind method :
         {UniformMethodKind::Bookstein96, UniformMethodKind::Complement}) {
        ws.Options.setUniformMethod(method);
        ws.consensus();
        ASSERT_TRUE(ws.GroupMeans && ws.WeightMatrix);
        std::unique_ptr<Tmatrix> lu, linv, w, warps, uniform;
        std::unique_ptr<TVect> energies;
        ASSERT_TRUE(PartialWarps(*ws.GroupMeans, *ws.RefSpecimen, lu, linv, w, warps, energies,
                                 uniform, {}, int(method), false));
        ASSERT_EQ(w->nCols(), ws.WeightMatrix->nCols());
        const int compared = method == UniformMethodKind::Complement ? 4 : 6;
        for (int g = 1; g <= 4; ++g)
            for (int c = 1; c <= compared; ++c)
                EXPECT_NEAR(ws.WeightMatrix->Getij(g, c), w->Getij(g, c), 1e-12) << g << " " << c;
    }
}

TEST_F(GroupsTest, GroupsFileHasOneRowPerSpecimen) {
    ws.openGroups(table, {"", "", true});
    ws.consensus();
    const std::string csv = dir.file("groups.csv");
    ASSERT_TRUE(ws.saveGroups(csv));
    const std::string text = ReadWholeFile(csv);
    // The size column: each specimen's centroid size as read.
    auto size = [this](int k) {
        const TSpecimen& s = (*ws.DataList)[k];
        double cx = 0, cy = 0, ss = 0;
        for (int i = 1; i <= 5; ++i) {
            cx += s.GetXY(i).x / 5;
            cy += s.GetXY(i).y / 5;
        }
        for (int i = 1; i <= 5; ++i)
            ss += std::pow(s.GetXY(i).x - cx, 2) + std::pow(s.GetXY(i).y - cy, 2);
        return FloatToStr(std::sqrt(ss));
    };
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "specimen,group,distance,size\n101,B," + FloatToStr(ws.GroupDistances[0]) + "," +
                  size(0) + "\n");
    EXPECT_NE(text.find("\n106,C,0," + size(4) + "\n"), std::string::npos) << text;
}

TEST_F(GroupsTest, GroupsWithoutATipAreLeftOutWhenAskedAndNamed) {
    ws.openGroups(table, {"", "", true});
    const std::string tree = dir.file("tree.nwk");
    WriteWholeFile(tree, "((A:1,B:1):1,(E:1,D:1):1);");
    ws.AskYesNo = [this](const std::string& q) {
        questions.push_back(q);
        return true;
    };
    report.clear();
    ws.openAdditiveTree(tree);
    EXPECT_EQ(questions, (std::vector<std::string>{"Leave out the 1 group that is not in the tree?",
                                                   "Drop the 1 tip without data from the tree?"}));
    EXPECT_NE(
        std::find(report.begin(), report.end(), "Left out 1 group that is not in the tree: 'C'"),
        report.end());
    EXPECT_EQ(*ws.OTULabels, (std::vector<std::string>{"B", "A", "E"}));
    EXPECT_EQ(ws.nSpecimens, 5);
    EXPECT_EQ(ws.nTreeOTUs, 3);
    EXPECT_EQ(ws.GroupLabel, "Groups: species (3 groups)");
    ws.consensus();
    ws.fit();
    EXPECT_EQ(ws.WeightMatrix->nRows(), 3);
    EXPECT_TRUE(ws.HTUWeightMatrix);
    // The statistics on the tree and the morphospace take the OTUs' shapes: the group means
    // (a mean of A's two aligned specimens, computed here), not the specimens.
    ASSERT_TRUE(ws.Statistics);
    ASSERT_EQ(ws.Statistics->tips.nTips, 3);
    for (int i = 1; i <= 5; ++i)
        for (int d = 1; d <= 2; ++d) {
            const double meanA =
                ((*ws.AlignedList)[1].getXY3(i, d) + (*ws.AlignedList)[2].getXY3(i, d)) / 2;
            EXPECT_NEAR(ws.Statistics->tips.row(1)[(i - 1) * 2 + d - 1], meanA, 1e-14);
        }
    const Morphospace m = ComputeMorphospace(ws, PcaMethod::Ols);
    EXPECT_EQ(m.nOTUs(), 3);
    EXPECT_EQ(m.otuLabels, (std::vector<std::string>{"B", "A", "E"}));
}

TEST_F(GroupsTest, ARefusedTreeGivesBackTheOtusItLeftOut) {
    ws.openGroups(table, {"", "", true});
    const std::string tree = dir.file("tree.nwk");
    WriteWholeFile(tree, "((A:1,B:1):1,(E:1,D:1):1);"); // D stays without data: refused
    std::vector<unsigned> told;
    ws.Observers.add([&told](unsigned changes) { told.push_back(changes); });
    report.clear();
    EXPECT_THROW(ws.openAdditiveTree(tree, {"", false, true}), ElmkException);
    EXPECT_EQ(*ws.OTULabels, (std::vector<std::string>{"B", "A", "C", "E"}));
    EXPECT_EQ(ws.nSpecimens, 6);
    EXPECT_EQ(ws.nOTUs, 4);
    EXPECT_EQ(ws.GroupLabel, "Groups: species (4 groups)");
    EXPECT_TRUE(told.empty());
    for (const std::string& line : report)
        EXPECT_EQ(line.rfind("Left out", 0), std::string::npos) << line;
}
