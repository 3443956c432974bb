// The batch front end from raw specimens to species, on the bundled heads example: the options,
// the report lines and the files of groups, checked against the aligned specimens written.
#include "ResultsFolder.h"
#include "TestSupport.h"
#include "cli/BatchOptions.h"
#include "cli/BatchRun.h"
#include "core/TextReader.h"
#include "io/LmkReader.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string Example(const std::string& name) {
    return (fs::path(ARBOLIN_FIXTURES_DIR).parent_path().parent_path().parent_path() / "examples" /
            "heads" / name)
        .string();
}

std::unique_ptr<TdataList> ReadLmk(const std::string& path) {
    TextReader f(path);
    std::unique_ptr<TdataList> list;
    EXPECT_TRUE(ReadLmkFile(f, list));
    return list;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The last word of a line: the change of "... sum of squares 1.5E-5)", with its bracket.
std::string ChangeText(const std::string& line) {
    return line.substr(line.rfind(' ') + 1);
}

// The report's line of sliding, its rounds and its change of the Procrustes sum of squares.
struct SlidingLine {
    std::string text;
    int rounds = 0;
    double change = -1;
};

SlidingLine Sliding(const std::vector<std::string>& report) {
    for (const std::string& l : report)
        if (l.rfind("Sliding ", 0) == 0)
            return {l, std::stoi(l.substr(l.find(" after ") + 7)), std::stod(ChangeText(l))};
    return {};
}

std::string Rounds(int n) {
    return std::to_string(n) + (n == 1 ? " round" : " rounds");
}

std::string Trimmed(const std::string& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}
} // namespace

TEST(GroupsBatch, OptionsThatNeedOthersAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--prune-data"}, "--prune-data needs a tree (--ultrametric or --additive)"},
        {{"--group-column", "species"},
         "--key-column, --group-column, --drop-ungrouped and --drop-ambiguous need a group table "
         "(--groups)"},
        {{"--drop-ungrouped"},
         "--key-column, --group-column, --drop-ungrouped and --drop-ambiguous need a group table "
         "(--groups)"},
        {{"--drop-ambiguous"},
         "--key-column, --group-column, --drop-ungrouped and --drop-ambiguous need a group table "
         "(--groups)"},
        {{"--groups", "g.csv", "--shared-keys"}, "--shared-keys needs --key-column"},
        {{"--curves", "maybe"}, "invalid value 'maybe' for --curves"},
        {{"--slide", "gently"}, "invalid value 'gently' for --slide"},
        {{"--slide-rounds", "0"}, "invalid value '0' for --slide-rounds (rounds: 1 to 1000)"},
        {{"--slide-rounds", "2.5"}, "invalid value '2.5' for --slide-rounds (rounds: 1 to 1000)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--data", "d.tps", "--out", "o"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_THROW_MSG(ParseBatchOptions(args), std::invalid_argument, c.message);
    }
    const BatchOptions o = ParseBatchOptions({"--data",
                                              "d.tps",
                                              "--out",
                                              "o",
                                              "--groups",
                                              "g.csv",
                                              "--key-column",
                                              "image",
                                              "--group-column",
                                              "species",
                                              "--drop-ungrouped",
                                              "--shared-keys",
                                              "--drop-ambiguous",
                                              "--missing",
                                              "NA",
                                              "--curves",
                                              "ignore",
                                              "--keep-landmarks",
                                              "1-6",
                                              "--sliders",
                                              "s.csv",
                                              "--slide",
                                              "procrustes",
                                              "--slide-rounds",
                                              "3"});
    EXPECT_EQ(o.groups, "g.csv");
    EXPECT_EQ(o.keyColumn, "image");
    EXPECT_EQ(o.groupColumn, "species");
    EXPECT_TRUE(o.dropUngrouped);
    EXPECT_TRUE(o.sharedKeys);
    EXPECT_TRUE(o.dropAmbiguous);
    EXPECT_EQ(o.missing, "NA");
    EXPECT_TRUE(o.ignoreCurves);
    EXPECT_EQ(o.keepLandmarks, "1-6");
    EXPECT_EQ(o.sliders, "s.csv");
    EXPECT_EQ(o.slide, 1);
    EXPECT_EQ(o.slideRounds, 3);
}

TEST(GroupsBatch, TheHeadsExampleFromSpecimensToSpecies) {
    TempDir out;
    const BatchOptions o = ParseBatchOptions({"--data",
                                              Example("heads.tps"),
                                              "--keep-landmarks",
                                              "1-6,8-15,18-25",
                                              "--missing",
                                              "-99",
                                              "--sliders",
                                              Example("sliders.csv"),
                                              "--groups",
                                              Example("taxa.csv"),
                                              "--group-column",
                                              "species",
                                              "--drop-ungrouped",
                                              "--additive",
                                              Example("heads.nex"),
                                              "--prune-data",
                                              "--prune-tree",
                                              "--quiet",
                                              "--out",
                                              out.path().string()});
    std::ostringstream stdOut, stdErr;
    ASSERT_EQ(RunBatch(o, stdOut, stdErr), 0) << stdErr.str();
    const std::vector<std::string> report = ResultsFolder(out.path()).lines("report.txt");
    for (const char* line : {
             "2 curves, 20 points read as semilandmarks 7 to 26",
             "Points used: 1-6, 8-15, 18-25 (22 of 26)",
             "Missing landmarks (value -99 or NA): 2 estimated in 2 specimens",
             "Specimen 5: landmark 6 estimated",
             "Specimen 16: landmark 6 estimated",
             "Key column 'image' matched to the specimens' image names; group column 'species'",
             "Left out 1 specimen without a group: '5'",
             "Specimens grouped by species: 26 specimens in 9 groups (2 to 4 per group)",
             "Left out 1 group that is not in the tree: 'Ophis incerta'",
             "Specimens grouped by species: 24 specimens in 8 groups (2 to 4 per group)",
             "Criterion: bending energy",
         })
        EXPECT_TRUE(Has(report, line)) << line;
    // The bending energy settles within three rounds, the last changing the sum of squares by
    // less than 1e-4.
    const SlidingLine sliding = Sliding(report);
    EXPECT_EQ(sliding.text, "Sliding converged after " + Rounds(sliding.rounds) +
                                " (change of the Procrustes sum of squares " +
                                ChangeText(sliding.text));
    EXPECT_GE(sliding.rounds, 1);
    EXPECT_LE(sliding.rounds, 3);
    EXPECT_GE(sliding.change, 0);
    EXPECT_LT(sliding.change, 1e-4);

    // Each specimen's distance is the one between its aligned coordinates and its group's mean.
    const auto aligned = ReadLmk(out.file("aligned.lmk"));
    const auto means = ReadLmk(out.file("group-means.lmk"));
    ASSERT_EQ(aligned->Count(), 24);
    ASSERT_EQ(means->Count(), 8);
    std::map<std::string, const TSpecimen*> meanOf;
    for (int g = 0; g < means->Count(); ++g)
        meanOf[Trimmed((*means)[g].ID())] = &(*means)[g];
    const std::vector<std::vector<std::string>> rows = ResultsFolder(out.path()).csv("groups.csv");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"specimen", "group", "distance", "size"}));
    for (int s = 0; s < 24; ++s) {
        const std::vector<std::string>& cells = rows[size_t(s + 1)];
        ASSERT_EQ(cells.size(), 4u) << "row " << s + 1;
        const std::string &id = cells[0], &group = cells[1], &distance = cells[2];
        EXPECT_EQ(id, Trimmed((*aligned)[s].ID()));
        ASSERT_TRUE(meanOf.count(group)) << group;
        double d = 0;
        for (int i = 1; i <= 22; ++i) {
            const double dx = (*aligned)[s].GetXY(i).x - meanOf[group]->GetXY(i).x;
            const double dy = (*aligned)[s].GetXY(i).y - meanOf[group]->GetXY(i).y;
            d += dx * dx + dy * dy;
        }
        EXPECT_NEAR(std::stod(distance), std::sqrt(d), 2e-5)
            << id << "," << group << "," << distance;
    }
    EXPECT_TRUE(fs::exists(out.file("htus.lmk")));
}

TEST(GroupsBatch, TheMostRoundsOfSlidingEndItUnconverged) {
    TempDir out;
    const BatchOptions o =
        ParseBatchOptions({"--data", Example("heads.tps"), "--keep-landmarks", "1-6,8-15,18-25",
                           "--missing", "-99", "--sliders", Example("sliders.csv"),
                           "--slide-rounds", "1", "--quiet", "--out", out.path().string()});
    std::ostringstream stdOut, stdErr;
    ASSERT_EQ(RunBatch(o, stdOut, stdErr), 0) << stdErr.str();
    const std::vector<std::string> report = ResultsFolder(out.path()).lines("report.txt");
    // The first round changes the sum of squares by 1e-4 or more.
    const SlidingLine sliding = Sliding(report);
    EXPECT_EQ(sliding.text, "Sliding stopped after 1 round without converging (change of the "
                            "Procrustes sum of squares " +
                                ChangeText(sliding.text));
    EXPECT_GE(sliding.change, 1e-4);
}

TEST(GroupsBatch, CurvesIgnoredAreCountedInTheReport) {
    TempDir out;
    const BatchOptions o =
        ParseBatchOptions({"--data", Example("heads.tps"), "--curves", "ignore", "--missing", "-99",
                           "--quiet", "--out", out.path().string()});
    std::ostringstream stdOut, stdErr;
    ASSERT_EQ(RunBatch(o, stdOut, stdErr), 0) << stdErr.str();
    const std::vector<std::string> report = ResultsFolder(out.path()).lines("report.txt");
    EXPECT_TRUE(Has(report, "2 curves ignored: 20 curve points left out, the 6 fixed landmarks "
                            "used"));
    EXPECT_EQ((*ReadLmk(out.file("consensus.lmk")))[0].nLM(), 6);
}

// Specimens numbered 1, 2, 3 by each of two digitising sessions, and a table whose first column
// numbers its rows: the key is the column of image names, which match one to one; the row
// numbers are a key only with --shared-keys; a key given two groups stops the run unless its
// specimens are left out.
TEST(GroupsBatch, KeyColumnsAgainstSpecimenNumbersThatRepeat) {
    TempDir tables;
    const std::string twoGroups = tables.file("two.csv");
    WriteWholeFile(twoGroups, "image ID,species\nIMG_11,A\nIMG_12,A\nIMG_13,B\nIMG_21,B\n"
                              "IMG_22,C\nIMG_23,C\nIMG_12,D\n");
    const std::string rowNumbers = std::string(ARBOLIN_FIXTURES_DIR) + "/row-numbers.csv";
    const std::string snoAmbiguous = "Key column 'Sno' matches the specimens ambiguously: name a "
                                     "column that matches each specimen once\n"
                                     "3 keys matched by several specimens:\n"
                                     "  '1': specimens 1, 4\n"
                                     "  '2': specimens 2, 5\n"
                                     "  '3': specimens 3, 6";
    struct Case {
        std::vector<std::string> args;
        std::string error, reportLine;   // standard error when the run fails, else a report line
        std::vector<std::string> groups; // of the specimens in groups.csv
    } cases[] = {
        {{"--groups", rowNumbers, "--group-column", "species"},
         "",
         "Key column 'image ID' chosen: it matches the specimens one to one; 'Sno' does not (3 "
         "keys matched by several specimens)",
         {"A", "A", "B", "B", "C", "C"}},
        {{"--groups", rowNumbers, "--group-column", "species", "--key-column", "Sno"},
         "arbolin: " + snoAmbiguous + "\n",
         "",
         {}},
        {{"--groups", rowNumbers, "--group-column", "species", "--key-column", "Sno",
          "--shared-keys"},
         "",
         "3 keys matched by several specimens:",
         {"A", "A", "B", "A", "A", "B"}},
        {{"--groups", twoGroups},
         "arbolin: two.csv: Line 8: the key 'IMG_12' is given the group 'D' and the group 'A' on "
         "line 3\n",
         "",
         {}},
        {{"--groups", twoGroups, "--drop-ambiguous"},
         "",
         "Left out 1 specimen of 1 key given two groups: 'IMG_12' ('A' on line 3, 'D' on line 8)",
         {"A", "B", "B", "C", "C"}},
    };
    for (const auto& c : cases) {
        TempDir out;
        std::vector<std::string> args = {"--data",
                                         std::string(ARBOLIN_FIXTURES_DIR) + "/row-numbers.tps",
                                         "--quiet", "--out", out.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream stdOut, stdErr;
        const int status = RunBatch(ParseBatchOptions(args), stdOut, stdErr);
        EXPECT_EQ(stdErr.str(), c.error) << c.args.back();
        EXPECT_EQ(status, c.error.empty() ? 0 : 1) << c.args.back();
        if (!c.error.empty()) continue;
        EXPECT_TRUE(Has(ResultsFolder(out.path()).lines("report.txt"), c.reportLine))
            << c.reportLine;
        std::vector<std::string> groups;
        for (const auto& row : ResultsFolder(out.path()).csv("groups.csv"))
            groups.push_back(row.at(1));
        groups.erase(groups.begin()); // the header
        EXPECT_EQ(groups, c.groups) << c.args.back();
    }
}
