#include "cli/BatchOptions.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(BatchOptions, ParsesEveryOption) {
    BatchOptions o = ParseBatchOptions({"--data",      "d.lmk",        "--reference=r.lmk",
                                        "--links",     "l.vnx",        "--additive",
                                        "t.nex",       "--htu-images", "h.lmk",
                                        "--uniform",   "bookstein",    "--scale",
                                        "cosrho",      "--projection", "stereographic",
                                        "--pca-align", "--flip180",    "--unweighted",
                                        "--detailed",  "--decimal",    ",",
                                        "--out",       "out",          "--quiet",
                                        "--matrices"});
    EXPECT_EQ(o.data, "d.lmk");
    EXPECT_EQ(o.reference, "r.lmk");
    EXPECT_EQ(o.links, "l.vnx");
    EXPECT_EQ(o.additive, "t.nex");
    EXPECT_EQ(o.htuImages, "h.lmk");
    EXPECT_EQ(o.uniform, 2);
    EXPECT_EQ(o.scale, 0);
    EXPECT_EQ(o.projection, 1);
    EXPECT_TRUE(o.pcaAlign && o.flip180 && o.unweighted && o.detailed && o.quiet && o.matrices);
    EXPECT_FALSE(ParseBatchOptions({"--data", "d", "--out", "o"}).matrices);
    EXPECT_EQ(o.decimal, ',');
    EXPECT_EQ(o.outDir, "out");
}

TEST(BatchOptions, RefusesBadCommandLines) {
    const std::vector<std::vector<std::string>> bad = {
        {"--out", "o"},
        {"--data", "d.lmk"},
        {"--data", "d.lmk", "--out", "o", "--uniform", "sometimes"},
        {"--data", "d.lmk", "--out", "o", "--decimal", ";"},
        {"--data", "d.lmk", "--out", "o", "--ultrametric", "u.vnx", "--additive", "a.nex"},
        {"--data", "d.lmk", "--out", "o", "--htu-images", "h.lmk"},
        {"--data", "d.lmk", "--out", "o", "--frobnicate"},
        {"--data"},
        {"--data", "d.lmk", "--out", "o", "--format", "xls"},
        {"--data", "d.lmk", "--out", "o", "--format", "vnx,"},
        {"--data", "d.lmk", "--out", "o", "--tree", "2"},
        {"--data", "d.lmk", "--out", "o", "--prune-tree"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(ParseBatchOptions(args), std::invalid_argument);
    EXPECT_TRUE(ParseBatchOptions({"--help"}).help);
}

TEST(BatchOptions, TreeChoiceAndFormats) {
    BatchOptions o = ParseBatchOptions({"--data", "d.tps", "--out", "o", "--additive", "t.nwk",
                                        "--tree", "STATE_10", "--prune-tree", "--format=csv,vnx"});
    EXPECT_EQ(o.tree, "STATE_10");
    EXPECT_TRUE(o.pruneTree);
    EXPECT_EQ(o.formats, (std::vector<std::string>{"csv", "vnx"}));
    BatchOptions d = ParseBatchOptions({"--data", "d.lmk", "--out", "o"});
    EXPECT_EQ(d.formats, std::vector<std::string>{"vnx"});
    EXPECT_FALSE(d.pruneTree);
    EXPECT_EQ(ParseBatchOptions({"--data", "d.lmk", "--out", "o", "--format", "csv,csv"}).formats,
              std::vector<std::string>{"csv"});
}

} // namespace
