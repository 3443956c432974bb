#include "ResultsFolder.h"
#include "cli/BatchOptions.h"
#include "cli/BatchRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = ARBOLIN_FIXTURES_DIR;
const fs::path kExamples =
    fs::path(kFixtures).parent_path().parent_path().parent_path() / "examples";

// The points of every configuration of the lines of an LMK file written by the program.
std::vector<std::vector<double>> Configurations(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> all;
    for (const std::string& line : lines) {
        if (line.rfind("LM=", 0) == 0) {
            all.emplace_back();
            continue;
        }
        if (line.empty() || line.find('=') != std::string::npos) continue;
        std::istringstream s(line);
        for (double v; s >> v;)
            all.back().push_back(v);
    }
    return all;
}

class PcaRunTest : public ::testing::Test {
protected:
    PcaRunTest()
        : out_(fs::temp_directory_path() /
               ("arbolin-pca-run-" + std::to_string(std::random_device{}()))) {}
    ~PcaRunTest() override { fs::remove_all(out_); }

    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--out", out_.string(), "--quiet"});
        std::ostringstream out;
        err_.str("");
        return RunBatch(ParseBatchOptions(args), out, err_);
    }

    fs::path out_;
    const ResultsFolder results_{out_};
    std::ostringstream err_;
};

} // namespace

// Three configurations of four points vary along two components, so the plane of PC1 and PC2
// holds each of them: the shape at an OTU's two scores is that OTU's aligned configuration.
TEST_F(PcaRunTest, TheShapeAtAnOtusScoresIsThatOtu) {
    ASSERT_EQ(run({"--data", kFixtures + "/three.lmk", "--pca", "ols"}), 0) << err_.str();
    const std::vector<std::vector<std::string>> scores = results_.csv("pca-scores.csv");
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[0], (std::vector<std::string>{"", "PC1", "PC2"}));
    const std::vector<std::string> lean = scores[2];
    ASSERT_EQ(lean.size(), 3u);
    EXPECT_EQ(lean[0], "lean");
    const std::vector<std::vector<double>> aligned = Configurations(results_.lines("aligned.lmk"));

    const std::string point = lean[1] + "," + lean[2];
    ASSERT_EQ(
        run({"--data", kFixtures + "/three.lmk", "--pca", "ols", "--shape-at", "pc:" + point}), 0)
        << err_.str();
    const std::vector<std::string> shapeFile =
        results_.lines("shape-pc-" + lean[1] + "-" + lean[2] + ".lmk");
    const std::vector<std::vector<double>> shape = Configurations(shapeFile);
    ASSERT_EQ(shape.size(), 1u);
    ASSERT_EQ(shape[0].size(), aligned[1].size());
    for (std::size_t i = 0; i < shape[0].size(); ++i)
        EXPECT_NEAR(shape[0][i], aligned[1][i], 6e-6) << i; // five and six decimals written
    EXPECT_EQ(shapeFile.at(5), "ID=pc:" + point);
}

// The eigenvalues add up to the total variance of the aligned coordinates, computed here from
// aligned.lmk; HTU rows follow the OTUs after a fit.
TEST_F(PcaRunTest, EigenvaluesShareTheTotalVarianceAndHtusFollowTheOtus) {
    ASSERT_EQ(run({"--data", (kExamples / "squirrels.lmk").string(), "--additive",
                   (kExamples / "squirrels.nex").string(), "--pca", "ols"}),
              0)
        << err_.str();
    const std::vector<std::vector<double>> aligned = Configurations(results_.lines("aligned.lmk"));
    const std::size_t n = aligned.size(), v = aligned[0].size();
    double total = 0;
    for (std::size_t j = 0; j < v; ++j) {
        double mean = 0, ss = 0;
        for (const auto& a : aligned)
            mean += a[j] / double(n);
        for (const auto& a : aligned)
            ss += (a[j] - mean) * (a[j] - mean);
        total += ss / double(n - 1);
    }
    const std::vector<std::vector<std::string>> eigen = results_.csv("pca-eigen.csv");
    ASSERT_EQ(eigen.size(), 8u); // header and n - 1 components
    EXPECT_EQ(eigen[0], (std::vector<std::string>{"", "eigenvalue", "percent", "cumulative"}));
    EXPECT_EQ(eigen[1].at(0), "PC1");
    double sum = 0;
    for (std::size_t k = 1; k < eigen.size(); ++k)
        sum += std::stod(eigen[k].at(1));
    EXPECT_NEAR(sum, total, 1e-5 * total);
    EXPECT_EQ(eigen.back().at(3), "1.00000000000000E+002");

    const std::vector<std::vector<std::string>> scores = results_.csv("pca-scores.csv");
    ASSERT_EQ(scores.size(), 1 + 8 + 7u);
    EXPECT_EQ(scores[1].at(0), "Sciurus");
    EXPECT_EQ(scores[9].at(0), "HTU 1");
    EXPECT_EQ(scores[15].at(0), "HTU 7");
    const std::vector<std::vector<std::string>> loadings = results_.csv("pca-loadings.csv");
    ASSERT_EQ(loadings.size(), 21u);
    EXPECT_EQ(loadings[1].at(0), "1X");
    EXPECT_EQ(loadings[20].at(0), "10Y");
}

TEST_F(PcaRunTest, ThePhylogeneticPcaOnTheAdditiveTree) {
    ASSERT_EQ(run({"--data", (kExamples / "squirrels.lmk").string(), "--additive",
                   (kExamples / "squirrels.nex").string(), "--pca", "phylo"}),
              0)
        << err_.str();
    const std::vector<std::string> report = results_.lines("report.txt");
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "Phylogenetic PCA of 8 specimens, 20 variables: 7 components"),
              report.end());
    const std::vector<std::vector<std::string>> scores = results_.csv("pca-scores.csv");
    ASSERT_EQ(scores.size(), 1 + 8 + 7u);
    for (std::size_t j = 1; j <= 7; ++j) // the root, at the phylogenetic mean
        EXPECT_NEAR(std::stod(scores[9].at(j)), 0.0, 1e-7);
}

TEST_F(PcaRunTest, AxesBeyondTheComponentsAndTheMissingPhylogeneticPcaEndTheRun) {
    EXPECT_EQ(run({"--data", kFixtures + "/three.lmk", "--pca", "ols", "--pcs", "1,3", "--shape-at",
                   "pc:0,0"}),
              1);
    EXPECT_EQ(err_.str(),
              "arbolin: --pcs 1,3: the shapes vary along 2 principal components only\n");
    EXPECT_FALSE(fs::exists(out_ / "pca-eigen.csv"));
}

TEST(PcaOptions, ParsesTheComponentsAndThePoints) {
    const BatchOptions o = ParseBatchOptions({"--data", "d.lmk", "--out", "o", "--pca", "ols",
                                              "--pcs", "3,1", "--shape-at", "pc:0.5,-1e-2"});
    EXPECT_EQ(o.pca, "ols");
    EXPECT_EQ(o.pcX, 3);
    EXPECT_EQ(o.pcY, 1);
    EXPECT_EQ(o.pcShapeAt, std::vector<std::string>{"0.5,-1e-2"});
    EXPECT_TRUE(o.shapeAt.empty()); // a point of the plane needs no tree
    const std::vector<std::vector<std::string>> bad = {
        {"--pca", "pls"},
        {"--pca", "ols", "--pcs", "1"},
        {"--pca", "ols", "--pcs", "2,2"},
        {"--pca", "ols", "--pcs", "0,1"},
        {"--pca", "ols", "--pcs", "1,2x"},
        {"--shape-at", "pc:1,2"},
        {"--pca", "phylo"},
    };
    for (std::vector<std::string> args : bad) {
        args.insert(args.begin(), {"--data", "d.lmk", "--out", "o"});
        EXPECT_THROW(ParseBatchOptions(args), std::invalid_argument) << args[5];
    }
}
