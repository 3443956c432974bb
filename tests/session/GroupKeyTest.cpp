// The key column of a group table against specimens whose IDs repeat: two digitising sessions
// each numbered their specimens 1, 2, 3, and the table's first column numbers its rows. The
// column matching the specimens one to one is taken; an ambiguous one is asked about; a key
// given two groups is refused unless its specimens are left out.
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "session/Workspace.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Six specimens, IDs 1, 2, 3, 1, 2, 3, images IMG_11 .. IMG_13, IMG_21 .. IMG_23.
std::string Fixture(const std::string& name) {
    // Two levels up from the fixtures directory, then down into cli/fixtures: with the macro at
    // a/b/c the file is looked for in a/cli/fixtures. A trailing slash on the macro would cost one
    // level, because parent_path would strip the slash alone.
    const std::filesystem::path tests = std::filesystem::path(ARBOLIN_FIXTURES_DIR).parent_path();
    return (tests.parent_path() / "cli" / "fixtures" / name).string();
}

// The question is compared whole, so its layout counts too: one line per repeated key, with
// specimens numbered from 1 by their place in the file.
const char* const kSnoQuestion = "Key column 'Sno' matches the specimens ambiguously\n"
                                 "3 keys matched by several specimens:\n"
                                 "  '1': specimens 1, 4\n"
                                 "  '2': specimens 2, 5\n"
                                 "  '3': specimens 3, 6\n"
                                 "Use it anyway?";

class GroupKeyTest : public ::testing::Test {
protected:
    // The callbacks write into report and questions. Members are built in the order declared and
    // destroyed in reverse, so ws stands last: both vectors exist before it and outlive it.
    GroupKeyTest() : ws([this](const std::string& l) { report.push_back(l); }) {
        ws.openData(Fixture("row-numbers.tps"));
        table = dir.file("taxa.csv");
        // Drops what loading the specimens reported, so that a test can compare the report of
        // openGroups as a whole.
        report.clear();
    }
    void answer(bool yes) {
        ws.AskYesNo = [this, yes](const std::string& q) {
            questions.push_back(q);
            return yes;
        };
    }
    TempDir dir;
    std::string table;
    std::vector<std::string> report, questions;
    Workspace ws;
};

} // namespace

TEST_F(GroupKeyTest, TheColumnMatchingTheSpecimensOneToOneIsTheKey) {
    // A question would be recorded and declined, so 'image ID' has to be chosen without one.
    answer(false);
    ws.openGroups(Fixture("row-numbers.csv"), {"", "species"});
    EXPECT_TRUE(questions.empty());
    const std::vector<std::string> expected = {
        "@H......... Groups .........",
        "Group table: " + Fixture("row-numbers.csv"),
        "Key column 'image ID' chosen: it matches the specimens one to one; 'Sno' does not (3 keys "
        "matched by several specimens)",
        "Key column 'image ID' matched to the specimens' image names; group column 'species'",
        "Specimens grouped by species: 6 specimens in 3 groups (2 to 2 per group)",
        " ",
    };
    EXPECT_EQ(report, expected);
    // One group index per specimen. Matched through 'Sno', the same table gives 0, 0, 1, 0, 0, 1,
    // so this vector also tells which column was used.
    EXPECT_EQ(ws.Groups->groupOf, (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

TEST_F(GroupKeyTest, WithoutAColumnMatchingOneToOneTheTableIsRefused) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"Sno,species\n1,A\n2,A\n3,B\n4,B\n5,C\n6,C\n",
         "taxa.csv: No column of the group table matches the specimens one to one: name the key "
         "column\n"
         "Column 'Sno', matched to the specimens' IDs:\n"
         "3 keys matched by several specimens:\n"
         "  '1': specimens 1, 4\n"
         "  '2': specimens 2, 5\n"
         "  '3': specimens 3, 6"},
        // IMG_12 is listed twice, with the same species.
        {"Sno,image ID,species\n1,IMG_11,A\n2,IMG_12,A\n3,IMG_13,B\n4,IMG_21,B\n5,IMG_22,C\n"
         "6,IMG_23,C\n7,IMG_12,A\n",
         "taxa.csv: No column of the group table matches the specimens one to one: name the key "
         "column\n"
         "Column 'Sno', matched to the specimens' IDs:\n"
         "3 keys matched by several specimens:\n"
         "  '1': specimens 1, 4\n"
         "  '2': specimens 2, 5\n"
         "  '3': specimens 3, 6\n"
         "Column 'image ID', matched to the specimens' image names:\n"
         "1 specimen matched by several rows:\n"
         "  'IMG_12': lines 3, 8"},
    };
    for (const auto& c : cases) {
        WriteWholeFile(table, c.text);
        EXPECT_THROW_MSG(ws.openGroups(table, {"", "species"}), ElmkException, c.message);
        EXPECT_FALSE(ws.hasGroups());
    }
}

TEST_F(GroupKeyTest, AnAmbiguousKeyColumnNamedIsUsedOnlyWhenAccepted) {
    const GroupRequest sno = {"Sno", "species"};
    answer(false);
    EXPECT_THROW_MSG(ws.openGroups(Fixture("row-numbers.csv"), sno), ElmkException,
                     "Key column 'Sno' matches the specimens ambiguously: name a column that "
                     "matches each specimen once\n"
                     "3 keys matched by several specimens:\n"
                     "  '1': specimens 1, 4\n"
                     "  '2': specimens 2, 5\n"
                     "  '3': specimens 3, 6");
    EXPECT_EQ(questions, std::vector<std::string>{kSnoQuestion});
    EXPECT_FALSE(ws.hasGroups());

    // Rows 1 and 2 are species A, row 3 B: specimens numbered 1 or 2 are A, those numbered 3 B.
    answer(true);
    ws.openGroups(Fixture("row-numbers.csv"), sno);
    // The declined question is still in the vector, and the second call asks again instead of
    // remembering the answer.
    EXPECT_EQ(questions, (std::vector<std::string>{kSnoQuestion, kSnoQuestion}));
    EXPECT_EQ(ws.Groups->groupOf, (std::vector<int>{0, 0, 1, 0, 0, 1}));

    // Without this the last check could pass on the groups of the call before, which are the same.
    ws.clearGroups();
    // With no callback to ask, the acceptance has to come from sharedKeys.
    ws.AskYesNo = nullptr;
    GroupRequest accepted = sno;
    accepted.sharedKeys = true;
    ws.openGroups(Fixture("row-numbers.csv"), accepted);
    EXPECT_EQ(ws.Groups->groupOf, (std::vector<int>{0, 0, 1, 0, 0, 1}));
}

TEST_F(GroupKeyTest, SpecimensOfAKeyGivenTwoGroupsAreLeftOutOnlyWhenAsked) {
    WriteWholeFile(table, "image ID,species\nIMG_11,A\nIMG_12,A\nIMG_13,B\nIMG_21,B\nIMG_22,C\n"
                          "IMG_23,C\nIMG_12,D\n");
    const std::string refusal =
        "taxa.csv: Line 8: the key 'IMG_12' is given the group 'D' and the group 'A' on line 3";
    // The refusal reads the same with no callback set as after a question answered no; only the
    // second call adds to questions.
    EXPECT_THROW_MSG(ws.openGroups(table), ElmkException, refusal);
    answer(false);
    EXPECT_THROW_MSG(ws.openGroups(table), ElmkException, refusal);
    const std::string question = "The group table gives 1 key two groups: 'IMG_12' ('A' on line "
                                 "3, 'D' on line 8). Leave out the 1 specimen of that key?";
    EXPECT_EQ(questions, std::vector<std::string>{question});
    EXPECT_FALSE(ws.hasGroups());

    // One expected report serves both ways of agreeing, the answered question and the
    // dropAmbiguous flag, so their wording must stay identical.
    const std::vector<std::string> kept = {
        "@H......... Groups .........",
        "Group table: " + table,
        "Key column 'image ID' matched to the specimens' image names; group column 'species'",
        "Left out 1 specimen of 1 key given two groups: 'IMG_12' ('A' on line 3, 'D' on line 8)",
        "Specimens grouped by species: 5 specimens in 3 groups (1 to 2 per group)",
        "1 group with one specimen: 'A'",
        " ",
    };
    answer(true);
    report.clear();
    ws.openGroups(table);
    EXPECT_EQ(questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(report, kept);
    // With IMG_12 gone the entries stand for IMG_11, IMG_13, IMG_21, IMG_22 and IMG_23. D, named
    // for the dropped key alone, gets no group.
    EXPECT_EQ(ws.Groups->groupOf, (std::vector<int>{0, 1, 1, 2, 2}));

    ws.clearGroups();
    ws.AskYesNo = nullptr;
    report.clear();
    GroupRequest drop;
    drop.dropAmbiguous = true;
    ws.openGroups(table, drop);
    EXPECT_EQ(report, kept);
}
