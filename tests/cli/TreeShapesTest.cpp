#include "ResultsFolder.h"
#include "cli/BatchRun.h"
#include "core/TextReader.h"
#include "io/LmkReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {
const std::string kApes = std::string(ARBOLIN_SHARED_DIR) + "/data/apes/";

std::unique_ptr<TdataList> ReadLmk(const fs::path& p) {
    TextReader f(p.string());
    std::unique_ptr<TdataList> list;
    EXPECT_TRUE(ReadLmkFile(f, list));
    return list;
}

void ExpectSameShape(const TSpecimen& a, const TSpecimen& b) {
    ASSERT_EQ(a.nLM(), b.nLM());
    for (int i = 1; i <= a.nLM(); ++i) {
        EXPECT_EQ(a.GetXY(i).x, b.GetXY(i).x) << a.ID() << " / " << b.ID() << ", landmark " << i;
        EXPECT_EQ(a.GetXY(i).y, b.GetXY(i).y) << a.ID() << " / " << b.ID() << ", landmark " << i;
    }
}

// A point the tree does not have ends the run before the first file: the report alone.
const std::set<std::string> kReportOnly = {"report.txt"};

class TreeShapes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kApes + "apes-means.lmk")) GTEST_SKIP() << "shared apes data not found";
    }
    void TearDown() override { fs::remove_all(out_); }

    int run(std::vector<std::string> extra,
            std::vector<std::string> input = {"--data", kApes + "apes-means.lmk", "--ultrametric",
                                              kApes + "apes-upgma.vnx"}) {
        std::vector<std::string> args = input;
        args.insert(args.end(), {"--quiet", "--out", out_.string()});
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out;
        err_.str("");
        return RunBatch(ParseBatchOptions(args), out, err_);
    }

    const fs::path out_ =
        fs::temp_directory_path() / ("arbolin-shapes-" + std::to_string(std::random_device{}()));
    const ResultsFolder results_{out_};
    std::ostringstream err_;
};
} // namespace

TEST_F(TreeShapes, ShapesAtPointsAndAlongAPath) {
    ASSERT_EQ(run({"--shape-at", "htu:1", "--shape-at", "branch:otu:3:0.5", "--shape-at",
                   "otu:pongof", "--shape-at", "otu:3", "--sequence", "htu:1,otu:5"}),
              0)
        << err_.str();
    auto htus = ReadLmk(out_ / "htus.lmk");
    auto node = ReadLmk(out_ / "shape-htu-1.lmk");
    auto branch = ReadLmk(out_ / "shape-branch-otu-3-0.5.lmk");
    auto pongof = ReadLmk(out_ / "shape-otu-pongof.lmk");
    auto panf = ReadLmk(out_ / "shape-otu-3.lmk");
    auto sequence = ReadLmk(out_ / "sequence.lmk");
    ASSERT_TRUE(htus && node && branch && pongof && panf && sequence);
    ASSERT_EQ(node->Count(), 1);
    EXPECT_NE(results_.text("shape-htu-1.lmk").find("ID=htu:1\n"), std::string::npos);
    // Node 1 (the Pongo pair) is the fit's first HTU estimate, written with the same digits.
    ExpectSameShape((*node)[0], (*htus)[0]);
    // From node 1 down to pongof (OTU 5): the node, then pongof; the start of pongof's branch
    // has the node's place and shape and is passed over.
    ASSERT_EQ(sequence->Count(), 2);
    std::string text = results_.text("sequence.lmk");
    EXPECT_LT(text.find("ID=Seq. 1\n"), text.find("ID=Seq. 2\n"));
    EXPECT_NE(text.find("ID=Seq. 2\n"), std::string::npos);
    ExpectSameShape((*sequence)[0], (*node)[0]);
    ExpectSameShape((*sequence)[1], (*pongof)[0]);
    // panf's branch hangs from node 2 (the Pan pair): halfway between it and panf, to the five
    // decimals the files hold.
    for (int i = 1; i <= 8; ++i) {
        Tcoords mid = (*branch)[0].GetXY(i), a = (*htus)[1].GetXY(i), b = (*panf)[0].GetXY(i);
        EXPECT_NEAR(mid.x, (a.x + b.x) / 2, 1.1e-5) << i;
        EXPECT_NEAR(mid.y, (a.y + b.y) / 2, 1.1e-5) << i;
    }
}

TEST_F(TreeShapes, BadPointsEndTheRunBeforeAnyFileIsWritten) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--shape-at", "htu:1", "--shape-at", "htu:9"},
         "arbolin: --shape-at htu:9: 'htu:9' names no node of the tree (htu:1 .. htu:5)\n"},
        {{"--shape-at", "htu:1", "--sequence", "otu:5,htu:1"},
         "arbolin: --sequence otu:5,htu:1: 'htu:1' does not lie below 'otu:5'\n"},
        {{"--sequence", "htu:2,otu:5"},
         "arbolin: --sequence htu:2,otu:5: 'otu:5' does not lie below 'htu:2'\n"},
    };
    for (const auto& [args, message] : cases) {
        fs::remove_all(out_);
        EXPECT_EQ(run(args), 1) << message;
        EXPECT_EQ(err_.str(), message);
        EXPECT_EQ(results_.files(), kReportOnly);
    }
}

namespace {
const std::vector<std::string> kApesNJ = {"--data", kApes + "apes-means.lmk", "--additive",
                                          kApes + "apes-nj.nex"};
}

TEST_F(TreeShapes, AdditiveTreeShapesAndPathsThroughTheCommonNode) {
    // ((5,6),((2,1),(3,4))): HTU 2 = (5,6), 3 = ((2,1),(3,4)), 4 = (2,1), 5 = (3,4).
    ASSERT_EQ(run({"--shape-at", "htu:3", "--shape-at", "otu:gorm", "--shape-at", "otu:3",
                   "--sequence", "otu:2,otu:3", "--start", "htu:3"},
                  kApesNJ),
              0)
        << err_.str();
    auto htus = ReadLmk(out_ / "htus.lmk");
    auto node = ReadLmk(out_ / "shape-htu-3.lmk");
    auto gorm = ReadLmk(out_ / "shape-otu-gorm.lmk");
    auto panf = ReadLmk(out_ / "shape-otu-3.lmk");
    auto sequence = ReadLmk(out_ / "sequence.lmk");
    ASSERT_TRUE(htus && node && gorm && panf && sequence);
    ASSERT_EQ(htus->Count(), 5);
    // The starting form changes nothing written: node 3 is still the fit's third estimate.
    ExpectSameShape((*node)[0], (*htus)[2]);
    // gorm up through (2,1) to ((2,1),(3,4)) and down through (3,4) to panf. The player passes
    // over one frame at the place of the one before it, and a frame with the shape of the one
    // before it is written once, as the animation shows it: the common node is one frame.
    ASSERT_EQ(sequence->Count(), 5);
    ExpectSameShape((*sequence)[0], (*gorm)[0]);
    ExpectSameShape((*sequence)[1], (*htus)[3]);
    ExpectSameShape((*sequence)[2], (*htus)[2]);
    ExpectSameShape((*sequence)[3], (*htus)[4]);
    ExpectSameShape((*sequence)[4], (*panf)[0]);
}

TEST_F(TreeShapes, BirdsFromAnyOtuToAnyOtherWithAStartingForm) {
    const std::string birds = std::string(ARBOLIN_SHARED_DIR) + "/data/birds/";
    if (!fs::exists(birds + "birds.nex")) GTEST_SKIP() << "shared birds data not found";
    ASSERT_EQ(run({"--shape-at", "htu:2", "--sequence", "otu:1,otu:20", "--start", "htu:1"},
                  {"--data", birds + "birds-sim.lmk", "--additive", birds + "birds.nex"}),
              0)
        << err_.str();
    auto htus = ReadLmk(out_ / "htus.lmk");
    auto node = ReadLmk(out_ / "shape-htu-2.lmk");
    auto sequence = ReadLmk(out_ / "sequence.lmk");
    ASSERT_TRUE(htus && node && sequence);
    ExpectSameShape((*node)[0], (*htus)[1]);
    // OTU 1 lies below HTU 2 and OTU 20 below HTU 6, so the path passes the root, HTU 1.
    bool root = false;
    for (int k = 0; k < sequence->Count(); ++k) {
        bool same = true;
        for (int i = 1; i <= 8; ++i)
            same = same && (*sequence)[k].GetXY(i).x == (*htus)[0].GetXY(i).x &&
                   (*sequence)[k].GetXY(i).y == (*htus)[0].GetXY(i).y;
        root = root || same;
    }
    EXPECT_TRUE(root);
}

TEST_F(TreeShapes, BadAdditivePointsAndStartsEndTheRunBeforeAnyFileIsWritten) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--shape-at", "htu:1", "--start", "htu:6"},
         "arbolin: --start htu:6: 'htu:6' names no node of the tree (htu:1 .. htu:5)\n"},
        {{"--shape-at", "branch:htu:1:0.5"},
         "arbolin: --shape-at branch:htu:1:0.5: 'branch:htu:1:0.5' names the root, which has no "
         "branch above it\n"},
        {{"--shape-at", "htu:1", "--sequence", "otu:2,otu:7"},
         "arbolin: --sequence otu:2,otu:7: 'otu:7' names no OTU of the tree (otu:1 .. otu:6)\n"},
    };
    for (const auto& [args, message] : cases) {
        fs::remove_all(out_);
        EXPECT_EQ(run(args, kApesNJ), 1) << message;
        EXPECT_EQ(err_.str(), message);
        EXPECT_EQ(results_.files(), kReportOnly);
    }
}

TEST(TreeShapeOptions, StartNeedsAnAdditiveTree) {
    EXPECT_THROW(ParseBatchOptions({"--data", "a.lmk", "--out", "o", "--ultrametric", "t.vnx",
                                    "--start", "htu:1"}),
                 std::invalid_argument);
    BatchOptions o = ParseBatchOptions({"--data", "a.lmk", "--out", "o", "--additive", "t.nex",
                                        "--shape-at", "htu:2", "--start=htu:1"});
    EXPECT_EQ(o.start, "htu:1");
    EXPECT_EQ(o.shapeAt, (std::vector<std::string>{"htu:2"}));
}

TEST(TreeShapeOptions, NeedAnUltrametricTree) {
    EXPECT_THROW(ParseBatchOptions({"--data", "a.lmk", "--out", "o", "--shape-at", "htu:1"}),
                 std::invalid_argument);
    BatchOptions o =
        ParseBatchOptions({"--data", "a.lmk", "--out", "o", "--ultrametric", "t.vnx", "--shape-at",
                           "htu:1", "--shape-at=otu:2", "--sequence", "htu:1,otu:2"});
    EXPECT_EQ(o.shapeAt, (std::vector<std::string>{"htu:1", "otu:2"}));
    EXPECT_EQ(o.sequence, "htu:1,otu:2");
}
