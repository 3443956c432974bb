#include "cli/BatchRun.h"
#include "core/NumberFormat.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = ARBOLIN_FIXTURES_DIR;
const std::string kData = std::string(ARBOLIN_SHARED_DIR) + "/data";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        out_ =
            fs::temp_directory_path() / ("arbolin-batch-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override { fs::remove_all(out_); }

    int run(std::vector<std::string> args) {
        args.push_back("--out");
        args.push_back(out_.string());
        BatchOptions o = ParseBatchOptions(args);
        std::ostringstream out;
        err_.str("");
        return RunBatch(o, out, err_);
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(out_))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string file(const char* name) const { return ReadFile(out_ / name); }
    std::string firstLines(const char* name, int n) const {
        std::istringstream in(file(name));
        std::string line, text;
        for (int i = 0; i < n && std::getline(in, line); ++i)
            text += line + "\n";
        return text;
    }

    fs::path out_;
    std::ostringstream err_;
};

TEST_F(BatchRunTest, ThreeSpecimenReport) {
    ASSERT_EQ(run({"--data", kFixtures + "/three.lmk", "--ultrametric",
                   kFixtures + "/three-tree.vnx", "--quiet"}),
              0)
        << err_.str();
    std::string report = file("report.txt");
    // The file names in the report are where the fixtures live on this machine.
    const std::string dir = kFixtures + "/";
    for (size_t p; (p = report.find(dir)) != std::string::npos;)
        report.replace(p, dir.size(), "");
    EXPECT_EQ(report, ReadFile(kFixtures + "/three-report.txt"));
}

TEST_F(BatchRunTest, ApesMeansOnTheUltrametricTree) {
    if (!fs::exists(kData + "/apes/apes-means.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    ASSERT_EQ(run({"--data", kData + "/apes/apes-means.lmk", "--ultrametric",
                   kData + "/apes/apes-upgma.vnx", "--quiet"}),
              0)
        << err_.str();
    EXPECT_EQ(files(), (std::set<std::string>{"report.txt", "consensus.lmk", "aligned.lmk",
                                              "weights.vnx", "uniform.vnx", "weights-all.vnx",
                                              "htu-weights.vnx", "htus.lmk"}));
    EXPECT_EQ(firstLines("weights.vnx", 2).substr(firstLines("weights.vnx", 2).find('\n') + 1),
              "1 6L 12L 0\n");
    EXPECT_EQ(firstLines("weights-all.vnx", 3),
              "\" Weight matrix - Arbolin\n1 11L 12L 0\n"
              "gorf  gorm  panf  panm  pongof  pongom  h1 h2 h3 h4 h5 \n");
    EXPECT_EQ(firstLines("htu-weights.vnx", 2), "\" Weight mx. for HTUs - Arbolin\n1 5 12 0\n");
    EXPECT_EQ(firstLines("uniform.vnx", 2), "\" Uniform - Arbolin\n1 6 2 0\n");
    EXPECT_EQ(firstLines("consensus.lmk", 1), "LM=8\n");
    std::string consensus = file("consensus.lmk");
    EXPECT_NE(consensus.find("ID=Consensus (Data=" + kData + "/apes/apes-means.lmk)"),
              std::string::npos);
    const std::string htus = file("htus.lmk");
    EXPECT_EQ(std::count(htus.begin(), htus.end(), '\n'), 5 * 11); // LM=, 8 points, ID=, COMMENT=
}

TEST_F(BatchRunTest, AdditiveTrees) {
    if (!fs::exists(kData + "/apes/apes-means.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    const std::set<std::string> linear{
        "report.txt",      "consensus.lmk",   "aligned.lmk", "weights.vnx", "uniform.vnx",
        "weights-all.vnx", "htu-weights.vnx", "htus.lmk",    "graph.vnx",   "tree.vnx"};
    std::set<std::string> all = linear;
    all.insert(
        {"coeffs.vnx", "cov-otu.vnx", "cov-htu-otu.vnx", "cov-htu-htu.vnx", "contrasts.vnx"});
    ASSERT_EQ(run({"--data", kData + "/birds/birds-sim.lmk", "--additive",
                   kData + "/birds/birds.nex", "--matrices", "--quiet"}),
              0)
        << err_.str();
    EXPECT_EQ(files(), all);
    // The bird tree is ultrametric with every tip 28 units from the root.
    EXPECT_EQ(firstLines("cov-otu.vnx", 4),
              "\" Phylogenetic OTU cov. matrix\n3 23 23 0\n2.80000000000000E+001 \n"
              "6.20000000000000E+000 2.80000000000000E+001 \n");
    EXPECT_EQ(file("report.txt").find("Not written"), std::string::npos);
    // Without --matrices only the files that grow in proportion to the tree are written, and
    // the report says what was left out and how to get it.
    fs::remove_all(out_);
    ASSERT_EQ(run({"--data", kData + "/apes/apes-means.lmk", "--additive",
                   kData + "/apes/apes-nj.nex", "--quiet"}),
              0)
        << err_.str();
    EXPECT_EQ(files(), linear);
    const std::string report = file("report.txt");
    EXPECT_NE(report.find("Nexus tree is based on 6 specimens (OTUs)"), std::string::npos);
    EXPECT_NE(report.find("\nNot written: coeffs.vnx, cov-otu.vnx, cov-htu-otu.vnx, "
                          "cov-htu-htu.vnx, contrasts.vnx (n x n matrices).\n"
                          "Run again with --matrices to write them.\n"),
              std::string::npos)
        << report;
}

TEST_F(BatchRunTest, ErrorsEndTheRunAndKeepTheReport) {
    if (!fs::exists(kData + "/apes/apes-means.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--data", kFixtures + "/missing.lmk"}, "Cannot open file " + kFixtures + "/missing.lmk"},
        {{"--data", kFixtures + "/three-tree.txt"}, "Invalid file extension for data file: .TXT"},
        {{"--data", kData + "/apes/apes-means.lmk", "--additive", kData + "/birds/birds.nex"},
         "Number of OTUs in tree (23)\nnot the same as in the data (6)"},
        {{"--data", kData + "/apes/apes-means.lmk", "--ultrametric", kFixtures + "/three-tree.vnx"},
         "Number of OTUs in tree not the same as number of specimens."},
    };
    for (const auto& c : cases) {
        fs::remove_all(out_);
        EXPECT_EQ(run(c.args), 1) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_TRUE(fs::exists(out_ / "report.txt")) << c.message;
    }
    // The report holds everything written before the failing step.
    EXPECT_NE(file("report.txt").find("There are 6 specimens"), std::string::npos);
}

TEST_F(BatchRunTest, CommaDecimalCharacter) {
    ASSERT_EQ(run({"--data", kFixtures + "/three.lmk", "--decimal", ",", "--quiet"}), 0)
        << err_.str();
    EXPECT_EQ(DecimalChar(), '.'); // the run restores the program's default
    std::string weights = file("weights.vnx");
    EXPECT_NE(weights.find("E-0"), std::string::npos);
    EXPECT_EQ(weights.find('.', weights.find('\n', weights.find('\n') + 1)), std::string::npos)
        << weights;
    EXPECT_NE(file("aligned.lmk").find(','), std::string::npos);
}

} // namespace
