#include "cli/BatchRun.h"
#include "ResultsFolder.h"
#include "TestSupport.h"
#include "core/NumberFormat.h"
#include "io/Tokens.h"
#include "io/VnxMatrixReader.h"
#include "session/Workspace.h"

#include <algorithm>
#include <cmath>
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

// A VNX file of any type read back as the program reads labels: the header items, the label
// blocks (quoted labels kept whole) and the items of every further line.
struct ReadBack {
    std::vector<std::string> header;
    TStringList rowLabels, colLabels;
    std::vector<std::vector<std::string>> lines;
};

ReadBack ReadAnyVnx(const fs::path& path) {
    ReadBack r;
    TextReader f(path.string());
    std::string line;
    do
        line = f.readLine();
    while (!f.eof() && (line.empty() || line[0] == '"' || line[0] == '\''));
    SplitTokensInto(line, ' ', r.header);
    auto count = [](const std::string& item, bool& labelled) {
        labelled = item.size() > 1 && item.back() == 'L';
        return std::stoi(labelled ? item.substr(0, item.size() - 1) : item);
    };
    bool rowsLabelled = false, colsLabelled = false;
    const size_t rows = size_t(count(r.header.at(1), rowsLabelled));
    const size_t cols = size_t(count(r.header.at(2), colsLabelled));
    std::vector<std::string> items;
    for (auto [labelled, n, labels] :
         {std::tuple{rowsLabelled, rows, &r.rowLabels}, {colsLabelled, cols, &r.colLabels}})
        while (labelled && labels->size() < n) {
            SplitTokensInto(f.readLine(), ' ', items);
            labels->insert(labels->end(), items.begin(), items.end());
        }
    while (!f.eof()) {
        SplitTokensInto(f.readLine(), ' ', items);
        if (!items.empty()) r.lines.push_back(items);
    }
    return r;
}

std::string Trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> TrimmedAll(const TStringList& labels) {
    std::vector<std::string> t;
    for (const std::string& l : labels)
        t.push_back(Trimmed(l));
    return t;
}

// Expects the type-1 matrix file to read back, through the program's own reader, as the matrix
// with the given row labels.
void ExpectMatrixReadsBack(const fs::path& path, const Tmatrix& m, const TStringList* rowLabels,
                           double tolerance) {
    SCOPED_TRACE(path.filename().string());
    TextReader f(path.string());
    TVnxMatrixText r = ReadVnxMatrix(f);
    ASSERT_EQ(r.nRows, m.nRows());
    ASSERT_EQ(r.nCols, m.nCols());
    if (rowLabels) {
        ASSERT_TRUE(r.rowLabels);
        EXPECT_EQ(TrimmedAll(*r.rowLabels), TrimmedAll(*rowLabels));
    }
    for (int i = 1; i <= m.nRows(); ++i)
        for (int j = 1; j <= m.nCols(); ++j)
            EXPECT_NEAR(StrToFloat(std::string(r.value(i, j))), m.Getij(i, j),
                        tolerance * (1 + std::abs(m.Getij(i, j))))
                << i << ", " << j;
}

class BatchRunTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(out_); }

    int run(std::vector<std::string> args) {
        args.push_back("--out");
        args.push_back(out_.string());
        BatchOptions o = ParseBatchOptions(args);
        std::ostringstream out;
        err_.str("");
        return RunBatch(o, out, err_);
    }
    // The first n lines of a result file, each with its line end.
    std::string firstLines(const char* name, size_t n) const {
        const std::vector<std::string> lines = results_.lines(name);
        std::string text;
        for (size_t i = 0; i < n && i < lines.size(); ++i)
            text += lines[i] + "\n";
        return text;
    }

    fs::path out_ =
        fs::temp_directory_path() / ("arbolin-batch-" + std::to_string(std::random_device{}()));
    const ResultsFolder results_{out_};
    std::ostringstream err_;
};

TEST_F(BatchRunTest, ThreeSpecimenReport) {
    ASSERT_EQ(run({"--data", kFixtures + "/three.lmk", "--ultrametric",
                   kFixtures + "/three-tree.vnx", "--quiet"}),
              0)
        << err_.str();
    std::string report = results_.text("report.txt");
    // The file names in the report are where the fixtures and the results are on this machine.
    for (const std::string& dir : {kFixtures + "/", out_.string() + "/"})
        for (size_t p; (p = report.find(dir)) != std::string::npos;)
            report.replace(p, dir.size(), "");
    EXPECT_EQ(report, ReadWholeFile(kFixtures + "/three-report.txt"));
}

TEST_F(BatchRunTest, ApesMeansOnTheUltrametricTree) {
    if (!fs::exists(kData + "/apes/apes-means.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    ASSERT_EQ(run({"--data", kData + "/apes/apes-means.lmk", "--ultrametric",
                   kData + "/apes/apes-upgma.vnx", "--quiet"}),
              0)
        << err_.str();
    EXPECT_EQ(results_.files(),
              (std::set<std::string>{"report.txt", "consensus.lmk", "aligned.lmk", "weights.vnx",
                                     "uniform.vnx", "weights-all.vnx", "htu-weights.vnx",
                                     "htus.lmk", "tree.nwk", "sizes.csv"}));
    EXPECT_EQ(firstLines("weights.vnx", 2).substr(firstLines("weights.vnx", 2).find('\n') + 1),
              "1 6L 12L 0\n");
    EXPECT_EQ(firstLines("weights-all.vnx", 3),
              "\" Weight matrix - Arbolin\n1 11L 12L 0\n"
              "gorf  gorm  panf  panm  pongof  pongom  h1 h2 h3 h4 h5 \n");
    EXPECT_EQ(firstLines("htu-weights.vnx", 2), "\" Weight mx. for HTUs - Arbolin\n1 5 12 0\n");
    EXPECT_EQ(firstLines("uniform.vnx", 2), "\" Uniform - Arbolin\n1 6 2 0\n");
    EXPECT_EQ(firstLines("consensus.lmk", 1), "LM=8\n");
    std::string consensus = results_.text("consensus.lmk");
    EXPECT_NE(consensus.find("\nID=Consensus (Data=apes-means.lmk)\n"), std::string::npos);
    const std::string htus = results_.text("htus.lmk");
    EXPECT_EQ(std::count(htus.begin(), htus.end(), '\n'), 5 * 11); // LM=, 8 points, ID=, COMMENT=
}

// The UPGMA tree of the tree matrix (positions 5 6 3 4 1 2, heights 0.0586 0.1024 0.0225 0.0855
// 0.0586) as Newick: HTU k is cluster k of the report, the branch lengths are differences of
// heights (15 significant digits). ape numbers the tips 1..6 as the text names them, the root 7,
// then the internal nodes in preorder: HTU 1 8, HTU 4 9, HTU 2 10, HTU 3 11.
TEST_F(BatchRunTest, UltrametricTreeAsNewickWithTheNodeNumbersOfTheTables) {
    if (!fs::exists(kData + "/apes/apes-means.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    ASSERT_EQ(run({"--data", kData + "/apes/apes-means.lmk", "--ultrametric",
                   kData + "/apes/apes-upgma.vnx", "--format", "vnx,csv", "--quiet"}),
              0)
        << err_.str();
    const std::string report = results_.text("report.txt");
    EXPECT_NE(report.find("\n  1:  5 6\n  2:  3 4\n  3:  1 2\n  4:  1 2 3 4\n  5:  1 2 3 4 5 6\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(results_.text("tree.nwk"),
              "((pongof:0.0585654807175209,pongom:0.0585654807175209)'HTU 1':0.0438420047218341,"
              "((panf:0.0225485428619423,panm:0.0225485428619423)'HTU 2':0.0629458684181263,"
              "(gorf:0.0585752835394781,gorm:0.0585752835394781)'HTU 3':0.0269191277405905)"
              "'HTU 4':0.0169130741592864)'HTU 5';\n");
    std::string labels;
    for (const std::vector<std::string>& row : results_.csv("weights-all.csv"))
        labels += row.at(0) + "," + row.at(1) + "\n";
    EXPECT_EQ(labels, ",node\ngorf,5\ngorm,6\npanf,3\npanm,4\npongof,1\npongom,2\n"
                      "HTU 1,8\nHTU 2,10\nHTU 3,11\nHTU 4,9\nHTU 5,7\n");
    EXPECT_EQ(firstLines("weights-all.csv", 1).substr(0, 22), ",node,1X,1Y,2X,2Y,3X,3");
    EXPECT_EQ(firstLines("htu-weights.csv", 2).substr(0, 20), ",node,1X,1Y,2X,2Y,3X");
    EXPECT_NE(results_.text("htu-weights.csv").find("\nHTU 2,10,"), std::string::npos);
    EXPECT_EQ(firstLines("weights.csv", 2).substr(0, 14), ",1X,1Y,2X,2Y,3");
    EXPECT_EQ(firstLines("uniform.csv", 2).substr(0, 16), ",UniX,UniY\ngorf,");
}

TEST_F(BatchRunTest, AdditiveTrees) {
    if (!fs::exists(kData + "/apes/apes-means.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    const std::set<std::string> linear{
        "report.txt",       "consensus.lmk",   "aligned.lmk", "weights.vnx", "uniform.vnx",
        "weights-all.vnx",  "htu-weights.vnx", "htus.lmk",    "graph.vnx",   "tree.vnx",
        "htu-variance.csv", "branches.csv",    "tree.nwk",    "sizes.csv"};
    std::set<std::string> all = linear;
    all.insert({"coeffs.vnx", "cov-otu.vnx", "cov-htu-otu.vnx", "cov-htu-htu.vnx", "contrasts.vnx",
                "rate-matrix.csv"});
    ASSERT_EQ(run({"--data", kData + "/birds/birds-sim.lmk", "--additive",
                   kData + "/birds/birds.nex", "--matrices", "--quiet"}),
              0)
        << err_.str();
    EXPECT_EQ(results_.files(), all);
    // The bird tree is ultrametric with every tip 28 units from the root.
    EXPECT_EQ(firstLines("cov-otu.vnx", 4),
              "\" Phylogenetic OTU cov. matrix\n3 23 23 0\n2.80000000000000E+001 \n"
              "6.20000000000000E+000 2.80000000000000E+001 \n");
    EXPECT_EQ(results_.text("report.txt").find("Not written"), std::string::npos);
    // Without --matrices only the files that grow in proportion to the tree are written, and
    // the report says what was left out and how to get it.
    fs::remove_all(out_);
    ASSERT_EQ(run({"--data", kData + "/apes/apes-means.lmk", "--additive",
                   kData + "/apes/apes-nj.nex", "--quiet"}),
              0)
        << err_.str();
    EXPECT_EQ(results_.files(), linear);
    const std::string report = results_.text("report.txt");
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
        {{"--data", kFixtures + "/three-tree.xyz"}, "Invalid file extension for data file: .XYZ"},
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
    // The report holds everything written before the failing step, and the error.
    EXPECT_NE(results_.text("report.txt").find("There are 6 specimens"), std::string::npos);
    EXPECT_NE(results_.text("report.txt")
                  .find("Number of OTUs in tree not the same as number of specimens."),
              std::string::npos);
}

TEST_F(BatchRunTest, CommaDecimalCharacter) {
    ASSERT_EQ(run({"--data", kFixtures + "/three.lmk", "--decimal", ",", "--quiet"}), 0)
        << err_.str();
    EXPECT_EQ(DecimalChar(), '.'); // the run restores the program's default
    std::string weights = results_.text("weights.vnx");
    EXPECT_NE(weights.find("E-0"), std::string::npos);
    EXPECT_EQ(weights.find('.', weights.find('\n', weights.find('\n') + 1)), std::string::npos)
        << weights;
    EXPECT_NE(results_.text("aligned.lmk").find(','), std::string::npos);
    // The consensus too, so that it reads back as a reference with the same setting.
    std::string consensus = results_.text("consensus.lmk");
    const size_t id = consensus.find("ID=");
    EXPECT_EQ(consensus.substr(0, id).find('.'), std::string::npos) << consensus;
    EXPECT_NE(consensus.find(','), std::string::npos);
    fs::copy_file(out_ / "consensus.lmk", out_.string() + "-consensus.lmk");
    const std::string reference = out_.string() + "-consensus.lmk";
    EXPECT_EQ(run({"--data", kFixtures + "/three.lmk", "--reference", reference, "--decimal", ",",
                   "--quiet"}),
              0)
        << err_.str();
    // Read without the option, the message names it.
    EXPECT_EQ(run({"--data", reference, "--quiet"}), 1);
    EXPECT_EQ(err_.str(), "arbolin: " + fs::path(reference).filename().string() +
                              ", line 2: , character found but decimal option set to .\nRun "
                              "with --decimal , to read it.\n");
    fs::remove(reference);
}

// The consensus names the data file without its folder; each aligned specimen carries its ID.
TEST_F(BatchRunTest, ResultFilesNameTheDataAndTheSpecimens) {
    ASSERT_EQ(run({"--data", kFixtures + "/three.lmk", "--quiet"}), 0) << err_.str();
    EXPECT_EQ(results_.text("consensus.lmk").substr(results_.text("consensus.lmk").find("ID=")),
              "ID=Consensus (Data=three.lmk)\n");
    std::string ids;
    for (const std::string& line : results_.lines("aligned.lmk"))
        if (line.rfind("ID=", 0) == 0) ids += line + "\n";
    EXPECT_EQ(ids, "ID=square\nID=lean\nID=wide\n");
}

// Every file of a run, figures, shapes and CSV tables included, has its line in the report.
TEST_F(BatchRunTest, TheReportListsEveryFileWritten) {
    ASSERT_EQ(
        run({"--data", kFixtures + "/three.lmk", "--additive", kFixtures + "/three-single.nex",
             "--matrices", "--format", "vnx,csv", "--shape-at", "htu:2", "--sequence",
             "otu:1,otu:3", "--figures", "png", "--quiet"}),
        0)
        << err_.str();
    const std::string report = results_.text("report.txt");
    std::set<std::string> written = results_.files();
    written.erase("report.txt");
    EXPECT_TRUE(written.count("sequence.gif") && written.count("contrasts.csv") &&
                written.count("shape-htu-2.png"));
    for (const std::string& name : written)
        EXPECT_NE(report.find(" to file: " + (out_ / name).string() + "\n"), std::string::npos)
            << name;
    EXPECT_NE(report.find("Saving animation to file: " + (out_ / "sequence.gif").string()),
              std::string::npos);
    EXPECT_NE(report.find("Saving shape to file: " + (out_ / "sequence.lmk").string()),
              std::string::npos);
}

} // namespace

TEST_F(BatchRunTest, EveryVnxFileReadsBackWithItsLabels) {
    // IDs with blanks, one of blanks only; TRANSLATE names with blanks and an empty entry (3);
    // an unrooted tree. No TRANSLATE name is a specimen name, so the numbers are the OTUs.
    const char* ids[] = {"Homo sapiens", "", "Pan paniscus", "Gorilla", "Pongo abelii"};
    std::string lmk;
    for (int s = 0; s < 5; ++s) {
        lmk += "LM=6\n";
        for (int i = 0; i < 6; ++i)
            lmk += Format("%.4f %.4f\n", 10 * std::cos(i * 1.047) + std::sin(3.1 * s + i),
                          10 * std::sin(i * 1.047) + std::cos(1.3 * s * i));
        lmk += std::string("ID=") + ids[s] + "\n";
    }
    fs::create_directories(out_);
    const fs::path data = out_ / "awkward.lmk", tree = out_ / "awkward.nex";
    std::ofstream(data) << lmk;
    std::ofstream(tree) << "#NEXUS\nBEGIN TREES;\nTRANSLATE 1 'Homo erectus', 2 'Pan troglodytes', "
                           "4 'Gorilla gorilla', 5 Pongo;\n"
                           "TREE t = ((1:0.3,2:0.4):0.2,3:0.5,(4:0.1,5:0.6):0.3);\nEND;\n";
    const fs::path results = out_ / "results";
    BatchOptions o = ParseBatchOptions({"--data", data.string(), "--additive", tree.string(),
                                        "--matrices", "--out", results.string(), "--quiet"});
    std::ostringstream out;
    ASSERT_EQ(RunBatch(o, out, err_), 0) << err_.str();

    // The same analysis in a workspace gives the values the files must hold.
    Workspace ws([](const std::string&) {});
    ws.openData(data.string());
    ws.openAdditiveTree(tree.string());
    ws.consensus();
    ws.fit();
    ASSERT_TRUE(ws.HTUWeightMatrix && ws.AdditiveFit);
    const TStringList specimens = *ws.OTULabels;
    EXPECT_EQ(specimens[1], " "); // "ID=" with nothing after it
    const TStringList treeNames{"Homo erectus", "Pan troglodytes", "Pan paniscus",
                                "Gorilla gorilla", "Pongo"};
    TStringList all = specimens;
    for (int h = 1; h <= ws.HTUWeightMatrix->nRows(); ++h)
        all.push_back(Format("h%d", h));
    Tmatrix combined("", Tkind::Rectangular, 5 + ws.HTUWeightMatrix->nRows(), ws.nWeightCols);
    Tmatrix uniform("", Tkind::Rectangular, 5, 2);
    for (int j = 1; j <= ws.nWeightCols; ++j) {
        for (int i = 1; i <= 5; ++i)
            combined.Putij(i, j, ws.WeightMatrix->Getij(i, j));
        for (int h = 1; h <= ws.HTUWeightMatrix->nRows(); ++h)
            combined.Putij(5 + h, j, ws.HTUWeightMatrix->Getij(h, j));
    }
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 2; ++j)
            uniform.Putij(i, j, ws.WeightMatrix->Getij(i, ws.nWeightCols - 2 + j));

    ExpectMatrixReadsBack(results / "weights.vnx", *ws.WeightMatrix, &specimens, 1e-14);
    ExpectMatrixReadsBack(results / "weights-all.vnx", combined, &all, 1e-14);
    ExpectMatrixReadsBack(results / "uniform.vnx", uniform, nullptr, 1e-14);
    ExpectMatrixReadsBack(results / "htu-weights.vnx", *ws.HTUWeightMatrix, nullptr, 1e-14);
    ExpectMatrixReadsBack(results / "coeffs.vnx", ws.AdditiveFit->CoeffMatrix(), nullptr, 1e-14);
    ExpectMatrixReadsBack(results / "cov-htu-otu.vnx", ws.AdditiveTree.CovHTUxOTU(), nullptr,
                          1e-14);
    ExpectMatrixReadsBack(results / "contrasts.vnx", ws.AdditiveFit->ContrastCoeffs(), &treeNames,
                          1e-7);
    for (const char* name : {"cov-otu.vnx", "cov-htu-htu.vnx"}) {
        ReadBack r = ReadAnyVnx(results / name); // lower triangles
        EXPECT_EQ(r.lines.size(), size_t(std::stoi(r.header[1]))) << name;
    }

    ReadBack graph = ReadAnyVnx(results / "graph.vnx");
    const TEdgeList& edges = ws.AdditiveFit->edges;
    TStringList nodes = treeNames;
    for (int h = 1; h <= ws.nHTUs; ++h)
        nodes.push_back(Format("h%d", h));
    EXPECT_EQ(TrimmedAll(graph.rowLabels), nodes);
    ASSERT_EQ(graph.lines.size(), size_t(edges.EdgeCount));
    for (int e = 0; e < edges.EdgeCount; ++e) {
        EXPECT_EQ(std::stoi(graph.lines[size_t(e)].at(0)), edges.ConnectionGraph[size_t(e)].first);
        EXPECT_EQ(std::stoi(graph.lines[size_t(e)].at(1)), edges.ConnectionGraph[size_t(e)].second);
        EXPECT_NEAR(StrToFloat(graph.lines[size_t(e)].at(2)), edges.EdgeLengths[size_t(e)], 1e-5);
    }

    ReadBack exported = ReadAnyVnx(results / "tree.vnx");
    EXPECT_EQ(TrimmedAll(exported.rowLabels), treeNames);
    EXPECT_EQ(exported.colLabels, (TStringList{"Index", "Level", "Height"}));
    ASSERT_EQ(exported.lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(std::stoi(exported.lines[i].at(0)), ws.AdditiveTree.TipOrder[i]);
        EXPECT_NEAR(StrToFloat(exported.lines[i].at(2)), ws.AdditiveTree.TipDepths[i], 1e-14);
    }
    // Every VNX file of the run was read back above.
    std::set<std::string> vnx;
    for (const std::string& name : ResultsFolder(results).files())
        if (fs::path(name).extension() == ".vnx") vnx.insert(name);
    EXPECT_EQ(vnx, (std::set<std::string>{"weights.vnx", "weights-all.vnx", "uniform.vnx",
                                          "htu-weights.vnx", "coeffs.vnx", "cov-otu.vnx",
                                          "cov-htu-otu.vnx", "cov-htu-htu.vnx", "contrasts.vnx",
                                          "graph.vnx", "tree.vnx"}));
}

// (((1:1,2:1):1):1,3:3): HTU 2 has one child, HTU 3. It has covariances of its own (its depth 1
// with OTUs 1 and 2), no contrast (a column of zeros; the root's contrast compares the
// estimate passed up through it), and shapes along a path through it.
TEST_F(BatchRunTest, TreeWithASingleChildNode) {
    ASSERT_EQ(
        run({"--data", kFixtures + "/three.lmk", "--additive", kFixtures + "/three-single.nex",
             "--matrices", "--shape-at", "htu:2", "--sequence", "otu:1,otu:3", "--quiet"}),
        0)
        << err_.str();
    EXPECT_EQ(results_.files(),
              (std::set<std::string>{
                  "report.txt",      "consensus.lmk",    "aligned.lmk",     "weights.vnx",
                  "uniform.vnx",     "weights-all.vnx",  "htu-weights.vnx", "htus.lmk",
                  "graph.vnx",       "tree.vnx",         "coeffs.vnx",      "cov-otu.vnx",
                  "cov-htu-otu.vnx", "cov-htu-htu.vnx",  "contrasts.vnx",   "shape-htu-2.lmk",
                  "sequence.lmk",    "htu-variance.csv", "branches.csv",    "rate-matrix.csv",
                  "tree.nwk",        "sizes.csv"}));
    EXPECT_EQ(results_.text("cov-htu-otu.vnx"),
              "\" Phylogenetic HTUxOTU cov. matrix\n1 3 3 0\n"
              "0.00000000000000E+000 0.00000000000000E+000 0.00000000000000E+000 \n"
              "1.00000000000000E+000 1.00000000000000E+000 0.00000000000000E+000 \n"
              "2.00000000000000E+000 2.00000000000000E+000 0.00000000000000E+000 \n");
    EXPECT_EQ(results_.text("cov-htu-htu.vnx"),
              "\" Phylogenetic HTUxHTU cov. matrix\n3 3 3 0\n0.00000000000000E+000 \n"
              "0.00000000000000E+000 1.00000000000000E+000 \n"
              "0.00000000000000E+000 1.00000000000000E+000 2.00000000000000E+000 \n");
    // The root: (0.5, 0.5, -1) / sqrt(2.5 + 3); HTU 3: (1, -1, 0) / sqrt(2).
    EXPECT_EQ(results_.text("contrasts.vnx"),
              "\"Contrast coefficients from Arbolin, ver. 1.24\n1 3L 3 0\n"
              " square  lean  wide \n"
              " 0.2132007 0.0000000 0.7071068\n"
              " 0.2132007 0.0000000 -0.7071068\n"
              " -0.4264014 0.0000000 0.0000000\n");
    const std::string report = results_.text("report.txt");
    EXPECT_NE(report.find("There are 3 internal nodes (HTUs)\n"), std::string::npos);
    EXPECT_NE(report.find("\n......... Fit to graph .........\n"
                          "HTU 2 has one branch below it and no contrast\n"),
              std::string::npos)
        << report;
}

namespace {

TEST_F(BatchRunTest, SignalVariancesAndBranchesOfTheBirds) {
    if (!fs::exists(kData + "/birds/birds-sim.lmk"))
        GTEST_SKIP() << "shared data sets not found in " << kData;
    const std::vector<std::string> args{"--data",     kData + "/birds/birds-sim.lmk",
                                        "--additive", kData + "/birds/birds.nex",
                                        "--signal",   "99",
                                        "--seed",     "2024",
                                        "--quiet"};
    ASSERT_EQ(run(args), 0) << err_.str();
    const std::string signal = results_.text("signal.csv");
    const auto fields = results_.csv("signal.csv");
    ASSERT_EQ(fields.size(), 2u) << signal;
    EXPECT_EQ(fields[0], (std::vector<std::string>{"K", "P", "Z", "permutations", "seed"}));
    ASSERT_EQ(fields[1].size(), 5u);
    EXPECT_EQ(fields[1][3], "99");
    EXPECT_EQ(fields[1][4], "2024");
    const std::string report = results_.text("report.txt");
    EXPECT_NE(report.find("\nPhylogenetic signal: K = "), std::string::npos) << report;
    EXPECT_NE(report.find("\n(Kmult, 99 permutations, seed 2024)\n"), std::string::npos);
    EXPECT_NE(report.find("\nRate of shape evolution: sigma2_mult = "), std::string::npos);
    // 23 birds: 22 HTUs, 44 branches, the coordinates of 8 landmarks.
    const auto variance = results_.csv("htu-variance.csv");
    ASSERT_EQ(variance.size(), 23u);
    EXPECT_EQ(variance[0].size(), 2u + 2 * 2 * 8);
    EXPECT_EQ(variance[0][2], "1X_lower");
    EXPECT_EQ(variance[1][0], "htu:1");
    EXPECT_EQ(results_.csv("branches.csv").size(), 45u);
    // The same seed, the same test.
    fs::remove_all(out_);
    ASSERT_EQ(run(args), 0) << err_.str();
    EXPECT_EQ(results_.text("signal.csv"), signal);
}

TEST(BatchOptionsSignal, NeedsAnAdditiveTreeAndValidNumbers) {
    const std::vector<std::string> base{"--data", "d.lmk", "--out", "o", "--additive", "t.nex"};
    auto with = [&base](std::vector<std::string> extra) {
        extra.insert(extra.begin(), base.begin(), base.end());
        return extra;
    };
    const BatchOptions o = ParseBatchOptions(with({"--signal", "999", "--seed", "7"}));
    EXPECT_EQ(o.signal, 999);
    EXPECT_EQ(o.seed, 7u);
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--signal", "0"},
                                                                 {"--signal", "ten"},
                                                                 {"--signal", "5x"},
                                                                 {"--seed", "3"},
                                                                 {"--signal", "9", "--seed", "-1"}})
        EXPECT_THROW(ParseBatchOptions(with(bad)), std::invalid_argument) << bad[0];
    EXPECT_THROW(ParseBatchOptions({"--data", "d.lmk", "--out", "o", "--signal", "9"}),
                 std::invalid_argument);
}

} // namespace

// The report's lines about options that change nothing, in order.
std::vector<std::string> IdleLines(const std::vector<std::string>& report) {
    std::vector<std::string> idle;
    for (const std::string& line : report)
        if (line.find(" has no effect: ") != std::string::npos) idle.push_back(line);
    return idle;
}

// An option that changes nothing in a run says so in one report line, and only then.
TEST_F(BatchRunTest, OptionsWithoutEffectAreReported) {
    const std::string detailed =
        "--detailed has no effect: the detailed listing is of an additive tree's fit.";
    const std::string unweighted = "--unweighted has no effect: cluster means are taken on an "
                                   "ultrametric tree only.";
    const std::string matrices =
        "--matrices has no effect: the n x n matrices come from an additive tree.";
    const std::string gif = "gif in --figures has no effect: the animation is of a --sequence.";
    const std::string ellipsesTree = "--ellipses has no effect: the confidence ellipses are of the "
                                     "HTUs of an additive tree (--additive).";
    const std::string ellipsesPoint = "--ellipses has no effect: the ellipses are drawn on the "
                                      "shape figures at an HTU (--shape-at htu:K with --figures).";
    const std::string links =
        "--links has no effect: the links are drawn in the figures (--figures).";
    const std::string pcs = "--pcs has no effect: the components are those of --pca.";
    const std::string start =
        "--start has no effect: the shape figures and the animation are drawn from the starting "
        "form (--figures with --shape-at or --sequence).";
    const std::string size =
        "--figure-size has no effect: it is the size of the figures (--figures).";
    const std::string consensus =
        "--consensus-plot has no effect: it is how the consensus figure is drawn (--figures).";
    const std::string settings =
        "--settings has no effect: the settings give the figures their look (--figures).";
    const std::string numbers = "--node-numbers has no effect: the numbers are drawn on the "
                                "additive tree's figure (--additive with --figures).";
    const std::string colours =
        "--color-branches has no effect: it colours the additive tree's figure (--figures).";
    const std::string axis = "--tree-axis has no effect: it is the scale of the tree figure "
                             "(--figures with a tree).";
    const std::string magnify =
        "--magnify has no effect: it magnifies the change in the shape figures and the "
        "animation (--figures with --shape-at or --sequence).";
    const std::string heatMap = "--heat-map has no effect: it shades the shape figures and the "
                                "animation (--figures with --shape-at or --sequence).";
    const std::string frames =
        "--frames has no effect: the frames are of the path of a --sequence.";
    fs::create_directories(out_.string() + "-in");
    const std::string linksFile = out_.string() + "-in/links.vnx";
    const std::string settingsFile = out_.string() + "-in/look.ini";
    WriteWholeFile(linksFile, "\"Links\n1 4 2 0\n1 2\n2 3\n3 4\n4 1\n");
    WriteWholeFile(settingsFile, "[PlotConsensusOp]\nRadius=3\n");
    const std::vector<std::string> ultrametric = {"--ultrametric", kFixtures + "/three-tree.vnx"};
    const std::vector<std::string> additive = {"--additive", kFixtures + "/three-single.nex"};
    struct Case {
        std::vector<std::string> tree;
        std::vector<std::string> options;
        std::vector<std::string> said;
    } cases[] = {
        {ultrametric, {"--detailed", "--matrices", "--unweighted"}, {detailed, matrices}},
        {additive, {"--detailed", "--matrices", "--unweighted"}, {unweighted}},
        {{}, {"--figures", "gif", "--unweighted"}, {unweighted, gif}},
        {additive, {"--figures", "gif", "--sequence", "otu:1,otu:3"}, {}},
        {ultrametric, {"--ellipses", "--figures", "png", "--shape-at", "htu:1"}, {ellipsesTree}},
        {additive, {"--ellipses", "--shape-at", "htu:1"}, {ellipsesPoint}},
        {additive, {"--ellipses", "--figures", "png", "--shape-at", "otu:1"}, {ellipsesPoint}},
        {{},
         {"--links", linksFile, "--pcs", "1,2", "--figure-size", "400x300", "--consensus-plot",
          "both", "--settings", settingsFile, "--magnify", "2", "--heat-map", "--frames", "3"},
         {links, pcs, size, consensus, settings, magnify, heatMap, frames}},
        {additive,
         {"--start", "htu:1", "--node-numbers", "--color-branches", "change", "--tree-axis",
          "ticks"},
         {start, numbers, colours, axis}},
        {ultrametric,
         {"--figures", "png", "--node-numbers", "--tree-axis", "bar", "--collapse", "htu:1",
          "--shape-at", "htu:1", "--magnify", "2"},
         {numbers}},
        {additive,
         {"--figures",
          "png",
          "--links",
          linksFile,
          "--pca",
          "ols",
          "--pcs",
          "1,2",
          "--start",
          "htu:1",
          "--figure-size",
          "400x300",
          "--consensus-plot",
          "both",
          "--settings",
          settingsFile,
          "--node-numbers",
          "--tree-axis",
          "bar",
          "--sequence",
          "otu:1,otu:3",
          "--magnify",
          "2",
          "--heat-map",
          "--frames",
          "2"},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data", kFixtures + "/three.lmk", "--quiet"};
        args.insert(args.end(), c.tree.begin(), c.tree.end());
        args.insert(args.end(), c.options.begin(), c.options.end());
        fs::remove_all(out_);
        ASSERT_EQ(run(args), 0) << err_.str();
        EXPECT_EQ(IdleLines(results_.lines("report.txt")), c.said) << c.options[0];
    }
    fs::remove_all(out_.string() + "-in");
}

// A reader's warning goes to the report as well as to the terminal.
TEST_F(BatchRunTest, WarningsAreInTheReport) {
    const std::string data = out_.string() + "-undigitized.lmk";
    std::ofstream(data, std::ios::binary)
        << ReadWholeFile(kFixtures + "/three.lmk") << "LM=0\nIMAGE=b.jpg\nID=empty\n";
    EXPECT_EQ(run({"--data", data}), 0) << err_.str();
    const std::string warning = fs::path(data).filename().string() +
                                ", line 21: Skipped 1 specimen with LM=0 (no landmarks digitized)";
    EXPECT_EQ(err_.str(), "arbolin: warning: " + warning + "\n");
    EXPECT_NE(results_.text("report.txt").find("Warning: " + warning + "\n"), std::string::npos)
        << results_.text("report.txt");
    fs::remove(data);
}
