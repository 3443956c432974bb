#include "cli/BatchOptions.h"
#include "cli/BatchRun.h"

#include <gtest/gtest.h>
#include <sstream>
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

// A bad command line gets one line saying what is wrong and one pointing to --help, exit 2.
TEST(BatchCommand, ABadCommandLineSaysWhatIsWrongInOneLine) {
    const std::vector<std::string> base = {"--data", "d.lmk", "--out", "o", "--additive", "t.nex"};
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--missing", "abc"}, "invalid value 'abc' for --missing (a number, e.g. -99, or NA)"},
        {{"--missing", "-99.5", "--decimal", ","},
         "invalid value '-99.5' for --missing (a number, e.g. -99, or NA)"},
        {{"--missing", "1e999"}, "invalid value '1e999' for --missing (a number, e.g. -99, or NA)"},
        {{"--shape-at", "foo"},
         "--shape-at foo: 'foo' is no point of the tree: use htu:K, otu:K, otu:NAME or "
         "branch:NODE:P"},
        {{"--shape-at", "htu:x"},
         "--shape-at htu:x: 'htu:x' names no node: K in htu:K is a number"},
        {{"--shape-at", "branch:otu:3:2"},
         "--shape-at branch:otu:3:2: 'branch:otu:3:2' has a proportion outside 0 .. 1"},
        {{"--shape-at", "branch:tip:3:0.5"},
         "--shape-at branch:tip:3:0.5: 'branch:tip:3:0.5' names no node: NODE in branch:NODE:P "
         "is htu:K or otu:K"},
        {{"--pca", "ols", "--shape-at", "pc:a,b"}, "--shape-at pc:a,b: give pc:X,Y (two numbers)"},
        {{"--pca", "ols", "--shape-at", "pc:1"}, "--shape-at pc:1: give pc:X,Y"},
        {{"--sequence", "otu:1"}, "--sequence otu:1: give FROM,TO"},
        {{"--sequence", "otu:1,foo"},
         "--sequence otu:1,foo: 'foo' is no point of the tree: use htu:K, otu:K, otu:NAME or "
         "branch:NODE:P"},
        {{"--start", "otu:1"}, "--start otu:1: the starting form lies on a node: use htu:K"},
        {{"--start", "htu:"}, "--start htu:: 'htu:' names no node: K in htu:K is a number"},
    };
    for (const auto& [extra, error] : cases) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        EXPECT_EQ(BatchCommand(args, out, err), 2) << error;
        EXPECT_EQ(err.str(),
                  "arbolin run: " + error + "\nRun 'arbolin run --help' for the options.\n");
        EXPECT_EQ(out.str(), "");
    }
    for (const std::vector<std::string>& good :
         {std::vector<std::string>{"--missing", "-99"}, {"--missing", "-99,5", "--decimal", ","}}) {
        std::vector<std::string> args = base;
        args.insert(args.end(), good.begin(), good.end());
        EXPECT_EQ(ParseBatchOptions(args).missing, good[1]);
    }
}

} // namespace
