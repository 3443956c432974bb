#include "session/TreeStatistics.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ((1:1,2:1):0,3:2) with one landmark: tips (0, 0), (6, 8) and (3, 4). Both HTUs are at
// (3, 4); each pools precisions 1 + 1 + 1/2 (HTU 2) or 2 + 1/2 (the root), so v_h = 0.4.
// Xc' C^-1 Xc = 2 (3, 4)'(3, 4), so R = [9 12; 12 16] and sigma2_mult = 50 / 6.
std::unique_ptr<TreeStatistics> HandWorked() {
    return ComputeTreeStatistics(MakePhyloTree(3, {4, 4, 3, -1, 3}, {1.0, 1.0, 2.0, 0.0, 0.0}),
                                 TipData{3, 1, 2, {0, 0, 6, 8, 3, 4}});
}

class TreeStatisticsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("arbolin-stats-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        SetDecimalChar('.');
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(TreeStatisticsFiles, BranchTable) {
    WriteBranches(path("branches.csv"), *HandWorked());
    EXPECT_EQ(read(path("branches.csv")), "parent,child,length,change,rate\n"
                                          "htu:2,otu:1,1,5,5\n"
                                          "htu:2,otu:2,1,5,5\n"
                                          "htu:1,otu:3,2,0,0\n"
                                          "htu:1,htu:2,0,0,NA\n");
}

TEST_F(TreeStatisticsFiles, HtuVariancesWithTheLimitsOfEachCoordinate) {
    SetDecimalChar(',');
    WriteHtuVariance(path("htu-variance.csv"), *HandWorked());
    const double hx = 1.959963984540054 * std::sqrt(0.4 * 9),
                 hy = 1.959963984540054 * std::sqrt(0.4 * 16);
    const std::string limits = FloatToStr(3 - hx) + ";" + FloatToStr(3 + hx) + ";" +
                               FloatToStr(4 - hy) + ";" + FloatToStr(4 + hy) + "\n";
    EXPECT_EQ(read(path("htu-variance.csv")), "HTU;v_h;1X_lower;1X_upper;1Y_lower;1Y_upper\n"
                                              "htu:1;0,4;" +
                                                  limits + "htu:2;0,4;" + limits);
}

TEST_F(TreeStatisticsFiles, SignalAndRateMatrix) {
    KmultTest t;
    t.K = 1.25;
    t.P = 0.01;
    t.Z = 2.5;
    t.permutations = 99;
    t.seed = 18446744073709551615ull;
    WriteSignal(path("signal.csv"), t);
    EXPECT_EQ(read(path("signal.csv")),
              "K,P,Z,permutations,seed\n1.25,0.01,2.5,99,18446744073709551615\n");
    t.Z.reset();
    WriteSignal(path("signal.csv"), t);
    EXPECT_EQ(read(path("signal.csv")),
              "K,P,Z,permutations,seed\n1.25,0.01,NA,99,18446744073709551615\n");
    WriteRateMatrix(path("rate.csv"), *HandWorked());
    EXPECT_EQ(read(path("rate.csv")), ",1X,1Y\n"
                                      "1X,9.00000000000000E+000,1.20000000000000E+001\n"
                                      "1Y,1.20000000000000E+001,1.60000000000000E+001\n\n");
}

TEST(TreeStatisticsReport, RateVarianceFactorsAndBranches) {
    std::vector<std::string> lines;
    ReportTreeStatistics(*HandWorked(), [&lines](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "", "Rate of shape evolution: sigma2_mult = 8.333 (3 OTUs, 2 coordinates)",
                         "Variance factors of the HTU estimates (the variance of coordinate j is "
                         "v_h R_jj):",
                         "  HTU          v_h", "    1          0.4", "    2          0.4",
                         "Shape change per branch (Procrustes distance between its ends):",
                         "Parent     Child            Length      Change        Rate",
                         "HTU 2      OTU 1                 1           5           5",
                         "HTU 2      OTU 2                 1           5           5",
                         "HTU 1      OTU 3                 2           0           0",
                         "HTU 1      HTU 2                 0           0        none"}));
}

// Each HTU's landmark covariance is v_h = 0.4 times R = [9 12; 12 16]; no HTU 0 or 3.
TEST(TreeStatistics, LandmarkCovariancesOfTheHtus) {
    const auto s = HandWorked();
    for (int h : {1, 2}) {
        const auto blocks = HtuLandmarkCovariances(*s, h);
        ASSERT_EQ(blocks.size(), 1u) << h;
        const double expected[] = {3.6, 4.8, 4.8, 6.4};
        ASSERT_EQ(blocks[0].size(), 4u);
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(blocks[0][size_t(j)], expected[j], 1e-12) << h << " " << j;
    }
    EXPECT_TRUE(HtuLandmarkCovariances(*s, 0).empty());
    EXPECT_TRUE(HtuLandmarkCovariances(*s, 3).empty());
}

TEST(TreeStatistics, BranchColourValuesByNode) {
    const auto s = HandWorked();
    using V = std::vector<std::optional<double>>;
    EXPECT_EQ(BranchColourValues(*s, BranchColouring::Change), (V{5.0, 5.0, 0.0, {}, 0.0}));
    EXPECT_EQ(BranchColourValues(*s, BranchColouring::Rate), (V{5.0, 5.0, 0.0, {}, {}}));
    EXPECT_EQ(BranchColourValues(*s, BranchColouring::None), V(5));
}

TEST(TreeStatisticsReport, SignalLinesWithFourSignificantDigits) {
    KmultTest t;
    t.K = 1.234567;
    t.P = 0.001;
    t.Z = 12.34567;
    t.permutations = 999;
    t.seed = 42;
    std::vector<std::string> lines;
    auto add = [&lines](const std::string& l) { lines.push_back(l); };
    ReportSignal(t, add);
    t.Z.reset();
    t.cancelled = true;
    t.permutations = 40;
    ReportSignal(t, add);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"", "Phylogenetic signal: K = 1.235, P = 0.001, Z = 12.35",
                                        "(Kmult, 999 permutations, seed 42)", "",
                                        "Phylogenetic signal: K = 1.235, P = 0.001, Z = none",
                                        "(Kmult, 40 permutations, seed 42; cancelled)"}));
}

} // namespace
