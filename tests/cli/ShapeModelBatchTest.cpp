// Shape models in the batch front end: the options, the files and report lines of a model, and
// every bad request refused before the first file is written.
#include "ResultsFolder.h"
#include "TestSupport.h"
#include "cli/BatchOptions.h"
#include "cli/BatchRun.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Eight quadrilaterals digitized at SCALE=0.1; IDs s1 .. s8.
std::string EightSpecimens() {
    std::string text;
    for (int s = 1; s <= 8; ++s) {
        text += "LM=4\n";
        const double base[4][2] = {{0, 0}, {20, 0}, {20, 10}, {0, 12}};
        for (int i = 0; i < 4; ++i)
            text += std::to_string((1 + 0.1 * s) * base[i][0] + std::sin(1.3 * s + 2.1 * i)) + " " +
                    std::to_string(base[i][1] + 0.8 * std::cos(0.7 * s * (i + 2))) + "\n";
        text += "SCALE=0.1\nID=s" + std::to_string(s) + "\n";
    }
    return text;
}

// Keys written as a tree's tips may be: another case, '_' for a blank.
const char* const kCovariates = "specimen\tx\tHabit\tmass\n"
                                "S1\t0.3\tburrowing\t2\nS2\t-1.2\tclimbing\t-1\n"
                                "S3\t0.8\tburrowing\t3\nS4\t2.0\tclimbing\t1\n"
                                "S5\t-0.5\tclimbing\t2\nS6\t1.1\tburrowing\t4\n"
                                "S7\t0.4\tclimbing\t\nS8\t-0.9\tburrowing\t5\n";

// A tree of the eight specimens.
const char* const kTree =
    "((s1:1,s2:1):1,((s3:0.5,s4:0.5):1,(s5:1,(s6:0.4,s7:0.4):0.6):0.5):0.5,s8:2);";

class ShapeModelBatchTest : public ::testing::Test {
protected:
    ShapeModelBatchTest() {
        WriteWholeFile(data, EightSpecimens());
        WriteWholeFile(covariates, kCovariates);
        WriteWholeFile(tree, kTree);
    }
    int run(std::vector<std::string> args) {
        std::filesystem::remove_all(out.path());
        args.insert(args.begin(), {"--data", data, "--out", out.path().string(), "--quiet"});
        std::ostringstream o;
        err.str("");
        return RunBatch(ParseBatchOptions(args), o, err);
    }
    TempDir dir;
    const std::string data = dir.file("quads.tps"), covariates = dir.file("covariates.tsv"),
                      tree = dir.file("tree.nwk");
    const ResultsFolder out{dir.file("out")};
    std::ostringstream err;
};

} // namespace

TEST_F(ShapeModelBatchTest, WritesTheTableCoefficientsResidualShapesAndSizes) {
    ASSERT_EQ(run({"--model", "x + Habit", "--covariates", covariates, "--ss", "II",
                   "--permutations", "49", "--seed", "11", "--figures", "png"}),
              0)
        << err.str();
    const auto table = out.csv("model.csv");
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"", "Df", "SS", "MS", "Rsq", "F", "Z", "P"}));
    const std::vector<std::string> labels = {"x", "Habit", "Residuals", "Total"};
    const std::vector<std::string> df = {"1", "1", "5", "7"};
    for (size_t r = 0; r < 4; ++r) {
        ASSERT_EQ(table[r + 1].size(), 8u);
        EXPECT_EQ(table[r + 1][0], labels[r]);
        EXPECT_EQ(table[r + 1][1], df[r]);
        if (r >= 2) continue;
        const double P = std::stod(table[r + 1][7]);
        EXPECT_TRUE(P >= 1.0 / 50 && P <= 1) << P; // the observed is one of the 50
    }
    EXPECT_EQ(std::vector<std::string>(table[3].begin() + 5, table[3].end()),
              (std::vector<std::string>{"NA", "NA", "NA"}));
    EXPECT_EQ(std::vector<std::string>(table[4].begin() + 3, table[4].end()),
              (std::vector<std::string>(5, "NA")));

    const auto coefficients = out.csv("model-coefficients.csv");
    ASSERT_EQ(coefficients.size(), 4u);
    EXPECT_EQ(coefficients[0],
              (std::vector<std::string>{"", "1X", "1Y", "2X", "2Y", "3X", "3Y", "4X", "4Y"}));
    EXPECT_EQ(coefficients[1][0], "(Intercept)");
    EXPECT_EQ(coefficients[2][0], "x");
    EXPECT_EQ(coefficients[3][0], "Habitclimbing");
    EXPECT_EQ(out.lines("model-residuals.lmk").size(), 8u * 6u);
    for (const char* figure : {"shape-model-x-min.png", "shape-model-x-max.png"})
        EXPECT_TRUE(out.files().count(figure)) << figure;
    EXPECT_FALSE(out.files().count("shape-model-Habit-min.png"));

    // The size of s1: its points times 0.1 about their centroid.
    const auto sizes = out.csv("sizes.csv");
    ASSERT_EQ(sizes.size(), 9u);
    EXPECT_EQ(sizes[0], (std::vector<std::string>{"", "size", "n"}));
    double cx = 0, cy = 0, ss = 0;
    const double base[4][2] = {{0, 0}, {20, 0}, {20, 10}, {0, 12}};
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = 1.1 * base[i][0] + std::sin(1.3 + 2.1 * i);
        y[i] = base[i][1] + 0.8 * std::cos(0.7 * (i + 2));
        cx += x[i] / 4;
        cy += y[i] / 4;
    }
    for (int i = 0; i < 4; ++i)
        ss += (x[i] - cx) * (x[i] - cx) + (y[i] - cy) * (y[i] - cy);
    EXPECT_EQ(sizes[1][0], "s1");
    EXPECT_NEAR(std::stod(sizes[1][1]), 0.1 * std::sqrt(ss), 1e-5); // the file has 6 decimals
    EXPECT_EQ(sizes[1][2], "1");

    const std::string report = out.text("report.txt");
    for (const char* line :
         {"Model: shape ~ x + Habit\n", "Ordinary least squares (no additive tree)\n",
          "Sums of squares: type II (each term after those that do not contain it)\n",
          "8 OTUs, 8 shape coordinates, 3 coefficients\n",
          "Randomized residual permutations: 49, seed 11\n",
          "Saving centroid sizes (SCALE= units) to file: "})
        EXPECT_NE(report.find(line), std::string::npos) << line;
}

TEST_F(ShapeModelBatchTest, BadRequestsAreRefusedBeforeAnyFileIsWritten) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--model", "x + weight", "--covariates", covariates},
         "The model names 'weight', which is not a column: the variables are those of the "
         "covariates ('specimen', 'x', 'Habit', 'mass') and the built-in 'size'"},
        {{"--model", "log(Habit)", "--covariates", covariates},
         "The model takes log(Habit), but Habit is a factor"},
        {{"--model", "log(mass)", "--covariates", covariates},
         "No value of 'mass' for 1 OTU: 's7'"},
        {{"--model", "x + ", "--covariates", covariates},
         "The model formula \"x + \" needs the name of a column at its end"},
        {{"--model", "x", "--covariates", covariates, "--covariate-key", "id"},
         "The covariates have no column 'id'; their columns are 'specimen', 'x', 'Habit', 'mass'"},
        {{"--model", "x*Habit*size*x", "--covariates", covariates},
         "The model has 8 coefficients but only 8 OTUs: it needs more OTUs than coefficients"},
        {{"--model", "x + Habit", "--covariates", covariates, "--pairwise", "mass"},
         "--pairwise mass: The model has no term mass"},
        {{"--model", "x + Habit", "--covariates", covariates, "--pairwise", "x"},
         "--pairwise x: x is not a factor: the least-squares means are of the levels of a factor"},
        {{"--rates-by", "diet", "--covariates", covariates, "--additive", tree},
         "The model names 'diet', which is not a column: the variables are those of the "
         "covariates ('specimen', 'x', 'Habit', 'mass') and the built-in 'size'"},
        {{"--blocks", "1-2:2-4"}, "--blocks 1-2:2-4: Landmark 2 is named twice in the blocks"},
        {{"--rates-by-block", "1-2:3-5", "--additive", tree},
         "--rates-by-block 1-2:3-5: Point 5 is not in the data (points 1 to 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(run(c.args), 1);
        EXPECT_EQ(err.str(), "arbolin: " + c.message + "\n");
        EXPECT_EQ(out.files(), std::set<std::string>{"report.txt"});
    }
}

// Without an interaction the two least-squares means of Habit differ by its coefficient.
TEST_F(ShapeModelBatchTest, PairwiseComparesTheLeastSquaresMeans) {
    ASSERT_EQ(run({"--model", "x + Habit", "--covariates", covariates, "--additive", tree,
                   "--pairwise", "Habit", "--permutations", "19", "--seed", "3"}),
              0)
        << err.str();
    const auto pairs = out.csv("pairwise.csv");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::vector<std::string>{"group1", "group2", "d", "Z", "P"}));
    ASSERT_EQ(pairs[1].size(), 5u);
    EXPECT_EQ(pairs[1][0], "burrowing");
    EXPECT_EQ(pairs[1][1], "climbing");
    const auto coefficients = out.csv("model-coefficients.csv");
    ASSERT_EQ(coefficients[3][0], "Habitclimbing");
    double ss = 0;
    for (size_t c = 1; c < coefficients[3].size(); ++c)
        ss += std::pow(std::stod(coefficients[3][c]), 2);
    EXPECT_NEAR(std::stod(pairs[1][2]), std::sqrt(ss), 1e-5);
    const double P = std::stod(pairs[1][4]);
    EXPECT_TRUE(P >= 1.0 / 20 && P <= 1) << P;
    const std::string report = out.text("report.txt");
    for (const char* line : {"Factor: Habit (2 levels); covariates at their means over the OTUs, "
                             "the other factors' levels weighted equally\n",
                             "Randomized residual permutations: 19, seed 3 (the residuals of the "
                             "model without the terms that contain Habit)\n",
                             "\nburrowing climbing "})
        EXPECT_NE(report.find(line), std::string::npos) << line;
}

// The rate of all the OTUs is the mean of their squared distances, so it is the groups' rates
// weighted by their sizes.
TEST_F(ShapeModelBatchTest, RatesAndIntegrationWriteTheirTables) {
    ASSERT_EQ(run({"--additive", tree, "--covariates", covariates, "--rates-by", "Habit",
                   "--rates-by-block", "1-2:3-4", "--blocks", "1,3:2,4", "--permutations", "19",
                   "--seed", "2"}),
              0)
        << err.str();
    const auto rates = out.csv("rates.csv");
    ASSERT_EQ(rates.size(), 4u);
    EXPECT_EQ(rates[0], (std::vector<std::string>{"", "n", "sigma2"}));
    EXPECT_EQ(rates[1][0] + rates[1][1] + rates[2][0] + rates[2][1] + rates[3][0] + rates[3][1],
              "burrowing4climbing4all8");
    EXPECT_NEAR(std::stod(rates[3][2]), (std::stod(rates[1][2]) + std::stod(rates[2][2])) / 2,
                1e-12);
    const auto test = out.csv("rates-test.csv");
    ASSERT_EQ(test.size(), 3u);
    EXPECT_EQ(test[1][0], "largest");
    EXPECT_EQ(test[2][0], "burrowing / climbing");
    EXPECT_NEAR(std::stod(test[1][1]),
                std::max(std::stod(rates[1][2]), std::stod(rates[2][2])) /
                    std::min(std::stod(rates[1][2]), std::stod(rates[2][2])),
                1e-9);
    const auto blocks = out.csv("block-rates.csv");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], (std::vector<std::string>{"", "landmarks", "sigma2", "ratio", "P", "Z"}));
    const auto integration = out.csv("integration.csv");
    ASSERT_EQ(integration.size(), 2u);
    EXPECT_EQ(integration[1][0], "block 1 x block 2");
    const double r = std::stod(integration[1][1]);
    EXPECT_TRUE(r > 0 && r <= 1) << r;
    const std::string report = out.text("report.txt");
    for (const char* line : {"Rates of shape evolution (sigma2) by Habit:\n",
                             "  block 1 (1-2): sigma2 = ", "  block 2: landmarks 2, 4\n",
                             "Phylogenetic: the blocks transformed by the tree (Brownian motion)\n",
                             "(19 permutations, seed 2)\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
}

TEST(ShapeModelOptions, NeedAModelAndValidValues) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--covariates", "c.csv"},
         "--covariates and --covariate-key need a shape model (--model) or --rates-by"},
        {{"--permutations", "99"},
         "--permutations needs a test (--model, --rates-by, --rates-by-block or --blocks)"},
        {{"--blocks", "1-2:3-4", "--ss", "II"}, "--ss needs a shape model (--model)"},
        {{"--rates-by", "Habit"},
         "--rates-by and --rates-by-block need an additive tree (--additive)"},
        {{"--model", "x", "--covariate-key", "id"},
         "--covariate-key needs a table of covariates (--covariates)"},
        {{"--model", "x", "--ss", "IV"}, "invalid value 'IV' for --ss"},
        {{"--model", "x", "--permutations", "0"},
         "invalid value '0' for --permutations (permutations: 1 to 10000000)"},
        {{"--pairwise", "Habit"}, "--pairwise needs a shape model (--model)"},
        {{"--seed", "3"},
         "--seed needs a test (--signal N, --model, --rates-by, --rates-by-block or --blocks)"},
    };
    for (const auto& [extra, message] : cases) {
        std::vector<std::string> args = {"--data", "d.tps", "--out", "o"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_THROW_MSG(ParseBatchOptions(args), std::invalid_argument, message);
    }
    const BatchOptions o =
        ParseBatchOptions({"--data", "d.tps", "--out", "o", "--model", "log(size)", "--seed", "4"});
    EXPECT_EQ(o.permutations, 999);
    EXPECT_EQ(o.ss, 1);
}
