#include "session/Workspace.h"
#include "core/ElmkException.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;

namespace {

// The small data set of the batch-run tests.
const std::string kCliFixtures =
    (fs::path(ARBOLIN_FIXTURES_DIR).parent_path().parent_path() / "cli" / "fixtures").string();
const std::string kData = std::string(ARBOLIN_SHARED_DIR) + "/data";

class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() : ws([this](const std::string& l) { report.push_back(l); }) {
        ws.LmkErrorBox = [this](const std::string& m) { boxes.push_back(m); };
        dir = fs::temp_directory_path() / ("arbolin-ws-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~WorkspaceTest() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    void openThree() {
        ws.beginOpenData();
        ws.openData(kCliFixtures + "/three.lmk");
    }
    void openThreeTree() {
        ws.beginOpenUltrametricTree();
        ws.openUltrametricTree(kCliFixtures + "/three-tree.vnx");
    }

    std::vector<std::string> report;
    std::vector<std::string> boxes;
    Workspace ws;
    fs::path dir;
};

TEST_F(WorkspaceTest, ClusterMeansWeightedAndUnweighted) {
    for (bool weighted : {true, false}) {
        ws.Options.WeightedAverage = weighted;
        openThree();
        openThreeTree();
        ws.consensus();
        ws.fit();
        ASSERT_TRUE(ws.HTUWeightMatrix);
        const Tmatrix& w = *ws.WeightMatrix;
        const Tmatrix& h = *ws.HTUWeightMatrix;
        for (int j = 1; j <= w.nCols(); ++j) {
            const double first = (w.Getij(1, j) + w.Getij(2, j)) / 2;
            EXPECT_NEAR(h.Getij(1, j), first, 1e-15);
            const double root = weighted ? (first + w.Getij(3, j)) / 2
                                         : (w.Getij(1, j) + w.Getij(2, j) + w.Getij(3, j)) / 3;
            EXPECT_NEAR(h.Getij(2, j), root, 1e-15) << (weighted ? "weighted" : "unweighted");
        }
        EXPECT_TRUE(ws.Commands.enabled(Command::SaveClusterMeans));
        EXPECT_TRUE(ws.Commands.enabled(Command::PlotTreeMenu));
        EXPECT_FALSE(ws.Commands.enabled(Command::FitMenu));
    }
}

TEST_F(WorkspaceTest, ConsensusConsumesTheDataUntilTheReferenceIsCleared) {
    openThree();
    ASSERT_TRUE(ws.Commands.enabled(Command::ConsensusButton));
    ws.consensus();
    EXPECT_FALSE(ws.DataList);
    ASSERT_TRUE(ws.AlignedList);
    ASSERT_TRUE(ws.WeightMatrix);
    EXPECT_FALSE(ws.Commands.enabled(Command::ConsensusButton));
    EXPECT_FALSE(ws.Commands.enabled(Command::ScaleCosRho));
    ws.consensus(); // nothing to do without data
    EXPECT_TRUE(ws.AlignedList);

    ws.clearReference();
    EXPECT_TRUE(ws.DataList);
    EXPECT_FALSE(ws.AlignedList);
    EXPECT_TRUE(ws.Commands.enabled(Command::ConsensusButton));
    ws.consensus();
    EXPECT_TRUE(ws.WeightMatrix);
}

TEST_F(WorkspaceTest, ClearingTheReferenceBeforeConsensusKeepsTheData) {
    openThree();
    ws.beginOpenReference();
    ws.openReference(kCliFixtures + "/three.lmk");
    EXPECT_TRUE(ws.AlignToRef);
    EXPECT_TRUE(ws.Commands.shown(Command::ClearReference));
    EXPECT_EQ(ws.RefSpecimen->ID(), "square ");
    ws.clearReference();
    ASSERT_TRUE(ws.DataList);
    EXPECT_EQ(ws.DataList->Count(), 3);
    EXPECT_FALSE(ws.Commands.shown(Command::ClearReference));
}

TEST_F(WorkspaceTest, ConsensusOnAReference) {
    openThree();
    ws.beginOpenReference();
    ws.openReference(kCliFixtures + "/three.lmk");
    ws.consensus();
    EXPECT_NE(std::find(report.begin(), report.end(), "Data will be aligned to reference image."),
              report.end());
    ASSERT_TRUE(ws.WeightMatrix);
    EXPECT_NEAR(ws.RefSpecimen->csize(), 1.0, 1e-12);
}

TEST_F(WorkspaceTest, TooFewSpecimensOrLandmarks) {
    struct Case {
        std::string text, box;
    } cases[] = {
        {"LM=3\n0 0\n1 0\n0 1\n", "Need at least two specimens"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        ws.beginOpenData();
        ws.openData(write("d.lmk", c.text));
        ASSERT_EQ(boxes, std::vector<std::string>{c.box});
        EXPECT_FALSE(ws.Commands.enabled(Command::ConsensusButton));
        // The refused file is not kept, and the report says why instead of counting it.
        EXPECT_EQ(report.back(), c.box);
        EXPECT_EQ(std::find(report.begin(), report.end(), "There are 1 specimens"), report.end());
        EXPECT_FALSE(ws.DataList);
        EXPECT_EQ(ws.nOTUs, 0);
        EXPECT_EQ(ws.DataLabel, "<--Select data file");
    }
}

TEST_F(WorkspaceTest, NewDataFreeTheResultsButKeepAnAdditiveTree) {
    if (!fs::exists(kData + "/apes/apes-nj.nex")) GTEST_SKIP() << "shared data not found";
    ws.beginOpenData();
    ws.openData(kData + "/apes/apes-means.lmk");
    ws.beginOpenAdditiveTree();
    ws.openAdditiveTree(kData + "/apes/apes-nj.nex");
    ws.consensus();
    ws.fit();
    ASSERT_TRUE(ws.HTUList);
    ws.beginOpenData();
    EXPECT_FALSE(ws.AlignedList);
    EXPECT_FALSE(ws.HTUList);
    EXPECT_FALSE(ws.WeightMatrix);
    EXPECT_TRUE(ws.hasAdditiveTree());
    EXPECT_EQ(report[report.size() - 2], "@H......... New data .........");
    // The tree label still names the additive tree, which stays.
    EXPECT_EQ(ws.TreeLabel, "apes-nj.nex");
    EXPECT_EQ(ws.DataLabel, "<--Select data file");
    EXPECT_EQ(ws.InputCaption, "Input");
}

TEST_F(WorkspaceTest, FitWithoutATreeChangesOnlyTheEnabling) {
    openThree();
    ws.consensus();
    const size_t lines = report.size();
    ws.fit();
    EXPECT_EQ(report.size(), lines);
    EXPECT_FALSE(ws.HTUWeightMatrix);
    EXPECT_TRUE(ws.Commands.enabled(Command::PlotTreeButton));
    EXPECT_FALSE(ws.Commands.enabled(Command::FitMenu));
    // Without a tree there is nothing to plot.
    EXPECT_FALSE(ws.availableCommands().enabled(Command::PlotTreeButton));
}

TEST_F(WorkspaceTest, RefusedTreesLeaveNoTrace) {
    if (!fs::exists(kData + "/apes/apes-nj.nex")) GTEST_SKIP() << "shared data not found";
    openThree();
    ws.consensus();
    const struct {
        bool additive;
        std::string file, message;
    } cases[] = {
        {false, kData + "/apes/apes-upgma.vnx",
         "apes-upgma.vnx: Number of OTUs in tree not the same as number of specimens."},
        {true, kData + "/apes/apes-nj.nex",
         "Number of OTUs in tree (6)\nnot the same as in the data (3)"},
    };
    for (const auto& c : cases) {
        report.clear();
        std::string message;
        try {
            if (c.additive) {
                ws.beginOpenAdditiveTree();
                ws.openAdditiveTree(c.file);
            } else {
                ws.beginOpenUltrametricTree();
                ws.openUltrametricTree(c.file);
            }
        } catch (const ElmkException& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(ws.TreeMx);
        EXPECT_FALSE(ws.hasAdditiveTree());
        EXPECT_EQ(ws.nTreeOTUs, 0);
        EXPECT_EQ(ws.TreeLabel, "<--Select tree type");
        // Nothing describes the refused tree as read.
        for (const std::string& line : report)
            EXPECT_EQ(line.find("based on"), std::string::npos) << line;
        const CommandState now = ws.availableCommands();
        EXPECT_FALSE(now.enabled(Command::FitButton));
        EXPECT_FALSE(now.enabled(Command::SaveCovOTU));
        EXPECT_FALSE(now.enabled(Command::SaveVarnexTree));
    }
}

TEST_F(WorkspaceTest, LinksAndHtuImages) {
    ws.openLinks("");
    EXPECT_EQ(ws.LinkLabel, "0 links");
    ws.openLinks(write("links.vnx", "1 3 2 0\n1 2\n2 3\n3 4\n"));
    EXPECT_EQ(ws.nLinks, 3);
    EXPECT_EQ(ws.LinkLabel, "3 links");
    EXPECT_EQ(report.back(), "  3 links read");

    openThree(); // 4 landmarks; no tree, so no internal nodes
    ws.beginOpenHtuImages();
    try {
        ws.openHtuImages(write("h.lmk", "LM=3\n0 0\n1 0\n0 1\n"));
        FAIL();
    } catch (const ElmkException& e) {
        EXPECT_STREQ(e.what(), "Number of landmarks in HTUs (3)\ndoes not match data (4)");
    }
    // Configurations that do not fit are not kept.
    EXPECT_FALSE(ws.HTUImages);
    EXPECT_FALSE(ws.HTUImagesLoaded);
    EXPECT_FALSE(ws.Commands.shown(Command::ClearHtuFile));
}

TEST_F(WorkspaceTest, SavesNeedTheirObjects) {
    const std::string path = (dir / "w.vnx").string();
    EXPECT_FALSE(ws.saveWeightMatrix(path));
    EXPECT_FALSE(ws.saveUniformMatrix(path));
    EXPECT_FALSE(ws.saveHtuEstimates(path));
    EXPECT_FALSE(ws.saveContrasts(path));
    EXPECT_FALSE(fs::exists(path));
    openThree();
    ws.Options.setUniformMethod(UniformMethodKind::None);
    ws.consensus();
    EXPECT_FALSE(ws.saveUniformMatrix(path));
    EXPECT_TRUE(ws.saveOtuWeightMatrix(path));
    EXPECT_THROW(ws.saveOtuWeightMatrix((dir / "w.txt").string()), ElmkException);
}

} // namespace
