#include "ResultsFolder.h"
#include "SvgShapes.h"
#include "TestSupport.h"
#include "cli/BatchRun.h"
#include "core/TextReader.h"
#include "io/LmkReader.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {
const std::string kApes = std::string(ARBOLIN_SHARED_DIR) + "/data/apes/";
const std::string kBirds = std::string(ARBOLIN_SHARED_DIR) + "/data/birds/";

QImage Png(const fs::path& p) {
    return QImage(QString::fromStdString(p.string()));
}

int ImagesInGif(const fs::path& p) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(p.string().c_str(), &error);
    if (!gif) return -1;
    int count = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
    DGifCloseFile(gif, nullptr);
    return count;
}

// Shapes that differ from the one before them.
int DistinctShapes(const TdataList& list) {
    int distinct = 0;
    for (int k = 0; k < list.Count(); ++k) {
        bool same = k > 0;
        for (int i = 1; same && i <= list[k].nLM(); ++i)
            same = list[k].GetXY(i).x == list[k - 1].GetXY(i).x &&
                   list[k].GetXY(i).y == list[k - 1].GetXY(i).y;
        distinct += same ? 0 : 1;
    }
    return distinct;
}

std::unique_ptr<TdataList> ReadLmk(const fs::path& p) {
    TextReader f(p.string());
    std::unique_ptr<TdataList> list;
    EXPECT_TRUE(ReadLmkFile(f, list));
    return list;
}

class TreeFigures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kApes + "apes-means.lmk")) GTEST_SKIP() << "shared apes data not found";
        fs::create_directories(out_);
    }
    void TearDown() override { fs::remove_all(out_); }

    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--quiet", "--out", out_.string()});
        std::ostringstream out;
        err_.str("");
        return RunBatch(ParseBatchOptions(args), out, err_);
    }

    void expectFiles(const std::vector<std::string>& names) const {
        for (const std::string& name : names)
            EXPECT_TRUE(fs::exists(out_ / name) && fs::file_size(out_ / name) > 100) << name;
    }

    const fs::path out_ = fs::temp_directory_path() /
                          ("arbolin-tree-figures-" + std::to_string(std::random_device{}()));
    const ResultsFolder results_{out_};
    std::ostringstream err_;
};

// The label row pitch of the default look at 96 dots per inch: 1.5 x (10 points = 13 pixels).
constexpr int kPitch = 20;
} // namespace

// The additive tree's figure numbers the nodes below the root on request: the apes' NJ tree has
// five nodes, so the figure gains four texts, 2 to 5.
TEST_F(TreeFigures, NodeNumbersOnRequest) {
    QStringList texts[2];
    for (bool numbers : {false, true}) {
        // the plain axis, whose ticks have no numbers to mix with the nodes'
        std::vector<std::string> args = {"--data",      kApes + "apes-means.lmk",
                                         "--additive",  kApes + "apes-nj.nex",
                                         "--figures",   "svg",
                                         "--tree-axis", "ticks"};
        if (numbers) args.push_back("--node-numbers");
        ASSERT_EQ(run(args), 0) << err_.str();
        for (const SvgShape& s : SvgShapes(QByteArray::fromStdString(results_.text("tree.svg"))))
            if (s.element == "text") texts[numbers] << s.text.trimmed();
    }
    for (const char* otu : {"gorf", "gorm", "panf", "panm", "pongof", "pongom"})
        EXPECT_TRUE(texts[0].contains(otu)) << otu;
    QStringList added = texts[1];
    for (const QString& t : texts[0])
        EXPECT_TRUE(added.removeOne(t)) << t.toStdString();
    added.sort();
    EXPECT_EQ(added, QStringList({"h2", "h3", "h4", "h5"})) << added.join(' ').toStdString();
}

// --collapse draws a node's clade as a triangle labelled with its tips, in two rows: the figure
// loses the names of the tips inside and the rows they took; an unknown node ends the run.
TEST_F(TreeFigures, CollapsedCladeAndAnUnknownNode) {
    if (!fs::exists(kBirds + "birds.nex")) GTEST_SKIP() << "shared birds data not found";
    const std::vector<std::string> tree = {"--data",     kBirds + "birds-sim.lmk",
                                           "--additive", kBirds + "birds.nex",
                                           "--figures",  "png,svg"};
    QStringList texts[2];
    int heights[2] = {};
    for (bool collapsed : {false, true}) {
        std::vector<std::string> args = tree;
        if (collapsed) args.insert(args.end(), {"--collapse", "htu:2"});
        ASSERT_EQ(run(args), 0) << err_.str();
        for (const SvgShape& s : SvgShapes(QByteArray::fromStdString(results_.text("tree.svg"))))
            if (s.element == "text") texts[collapsed] << s.text.trimmed();
        heights[collapsed] = Png(out_ / "tree.png").height();
    }
    QStringList hidden = texts[0];
    for (const QString& t : texts[1])
        hidden.removeOne(t);
    const int inside = int(hidden.size());
    ASSERT_GE(inside, 3); // node 2 holds several tips
    EXPECT_TRUE(texts[1].contains(QString("%1 tips").arg(inside)))
        << texts[1].join('|').toStdString();
    EXPECT_EQ(texts[1].size(), texts[0].size() - inside + 1);
    EXPECT_EQ(heights[1], heights[0] - (inside - 2) * kPitch);

    std::vector<std::string> unknown = tree;
    unknown.insert(unknown.end(), {"--collapse", "htu:2", "--collapse", "htu:99"});
    fs::remove_all(out_);
    EXPECT_EQ(run(unknown), 1);
    EXPECT_EQ(err_.str(),
              "arbolin: --collapse htu:99 names no node of the tree (htu:1 .. htu:22)\n");
    EXPECT_EQ(results_.files(), std::set<std::string>{"report.txt"});
}

TEST_F(TreeFigures, UltrametricTreeShapesAndTheAnimation) {
    ASSERT_EQ(run({"--data", kApes + "apes-means.lmk", "--ultrametric", kApes + "apes-upgma.vnx",
                   "--figures", "png,svg,gif", "--shape-at", "htu:1", "--shape-at",
                   "branch:otu:3:0.5", "--sequence", "htu:1,otu:5"}),
              0)
        << err_.str();
    expectFiles({"tree.png", "tree.svg", "shape-htu-1.png", "shape-htu-1.svg",
                 "shape-branch-otu-3-0.5.png", "shape-branch-otu-3-0.5.svg", "sequence.gif",
                 "sequence.lmk", "shape-htu-1.lmk", "consensus.png"});
    // gif asks for the animation only
    EXPECT_FALSE(fs::exists(out_ / "tree.gif"));
    EXPECT_FALSE(fs::exists(out_ / "consensus.gif"));
    EXPECT_FALSE(fs::exists(out_ / "shape-htu-1.gif"));
    // the whole tree: the axis's two rows of texts, the axis row and six OTU rows between two
    // 5-pixel margins
    EXPECT_EQ(Png(out_ / "tree.png").size(), QSize(800, 9 * kPitch + 10));
    const auto tree = SvgShapes(QByteArray::fromStdString(results_.text("tree.svg")));
    // the six OTU labels, the axis's title and at least two numbers
    EXPECT_GE(CountShapes(tree, "text"), 6 + 1 + 2);
    // The shape: the reference's eight landmarks, the mapped ones and the two marks of the
    // legend, on the whole figure.
    const auto shape = SvgShapes(QByteArray::fromStdString(results_.text("shape-htu-1.svg")));
    EXPECT_EQ(CountShapes(shape, "circle") + CountShapes(shape, "ellipse"), 18);
    EXPECT_EQ(Png(out_ / "shape-htu-1.png").size(), QSize(800, 600));
    // One frame per shape that differs from the one before: node 1, then pongof.
    auto sequence = ReadLmk(out_ / "sequence.lmk");
    ASSERT_TRUE(sequence);
    EXPECT_EQ(DistinctShapes(*sequence), 2);
    EXPECT_EQ(ImagesInGif(out_ / "sequence.gif"), DistinctShapes(*sequence));
}

TEST_F(TreeFigures, FramesAlongEachStepInTheAnimationAndTheShapes) {
    ASSERT_EQ(run({"--data", kApes + "apes-means.lmk", "--ultrametric", kApes + "apes-upgma.vnx",
                   "--figures", "gif", "--sequence", "htu:1,otu:5", "--frames", "4"}),
              0)
        << err_.str();
    // node 1 and pongo, with three blended shapes on the branch between them
    auto sequence = ReadLmk(out_ / "sequence.lmk");
    ASSERT_TRUE(sequence);
    EXPECT_EQ(DistinctShapes(*sequence), 5);
    EXPECT_EQ(ImagesInGif(out_ / "sequence.gif"), 5);
    // the middle one is halfway between the ends, landmark by landmark
    const int n = sequence->Count();
    const TSpecimen& first = (*sequence)[0];
    const TSpecimen& last = (*sequence)[n - 1];
    const TSpecimen& middle = (*sequence)[n - 3];
    for (int i = 1; i <= first.nLM(); ++i) {
        EXPECT_NEAR(middle.GetXY(i).x, (first.GetXY(i).x + last.GetXY(i).x) / 2, 5e-3);
        EXPECT_NEAR(middle.GetXY(i).y, (first.GetXY(i).y + last.GetXY(i).y) / 2, 5e-3);
    }
}

TEST_F(TreeFigures, MagnificationChangesTheFiguresNotTheShapes) {
    const std::vector<std::string> args = {"--data",        kApes + "apes-means.lmk",
                                           "--ultrametric", kApes + "apes-upgma.vnx",
                                           "--figures",     "png",
                                           "--shape-at",    "htu:1"};
    ASSERT_EQ(run(args), 0) << err_.str();
    const std::string plain = results_.text("shape-htu-1.lmk");
    const QImage plainPicture = Png(out_ / "shape-htu-1.png");
    std::vector<std::string> magnified = args;
    magnified.insert(magnified.end(), {"--magnify", "3", "--heat-map"});
    ASSERT_EQ(run(magnified), 0) << err_.str();
    EXPECT_EQ(results_.text("shape-htu-1.lmk"), plain);
    EXPECT_NE(Png(out_ / "shape-htu-1.png"), plainPicture);
}

// The ellipses change the figure at a node, not the one on a branch, and not the shapes written.
TEST_F(TreeFigures, EllipsesOnTheFigureAtAnHTU) {
    const std::vector<std::string> args = {"--data",     kApes + "apes-means.lmk",
                                           "--additive", kApes + "apes-nj.nex",
                                           "--figures",  "png",
                                           "--shape-at", "htu:2",
                                           "--shape-at", "otu:1",
                                           "--magnify",  "2"};
    ASSERT_EQ(run(args), 0) << err_.str();
    const QImage node = Png(out_ / "shape-htu-2.png"), tip = Png(out_ / "shape-otu-1.png");
    const std::string shape = results_.text("shape-htu-2.lmk");
    std::vector<std::string> with = args;
    with.push_back("--ellipses");
    ASSERT_EQ(run(with), 0) << err_.str();
    const QImage ellipses = Png(out_ / "shape-htu-2.png");
    if (const char* dir = std::getenv("ARBOLIN_PLOT_PICTURES"))
        ellipses.save(QString::fromStdString(std::string(dir) + "/batch-ellipses-htu-2.png"));
    EXPECT_NE(ellipses, node);
    EXPECT_EQ(ellipses.size(), node.size());
    EXPECT_EQ(Png(out_ / "shape-otu-1.png"), tip);
    EXPECT_EQ(results_.text("shape-htu-2.lmk"), shape);
    EXPECT_EQ(results_.text("report.txt").find("--ellipses has no effect"), std::string::npos);
}

TEST_F(TreeFigures, AdditiveTreeFromAStartingForm) {
    if (!fs::exists(kBirds + "birds.nex")) GTEST_SKIP() << "shared birds data not found";
    ASSERT_EQ(
        run({"--data", kBirds + "birds-sim.lmk", "--additive", kBirds + "birds.nex", "--figures",
             "png,svg", "--shape-at", "htu:2", "--sequence", "otu:1,otu:20", "--start", "htu:1"}),
        0)
        << err_.str();
    expectFiles({"tree.png", "tree.svg", "shape-htu-2.png", "shape-htu-2.svg", "shape-htu-2.lmk",
                 "sequence.gif", "sequence.lmk"});
    EXPECT_EQ(Png(out_ / "tree.png").size(), QSize(800, 26 * kPitch + 10));
    auto sequence = ReadLmk(out_ / "sequence.lmk");
    ASSERT_TRUE(sequence);
    EXPECT_EQ(ImagesInGif(out_ / "sequence.gif"), DistinctShapes(*sequence));
}

TEST_F(TreeFigures, StartingFormOnTheNodesPicture) {
    // The apes' NJ tree has five internal nodes; node 3's configuration lies on a 300 x 400
    // magenta picture beside the file.
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    ASSERT_TRUE(picture.save(QString::fromStdString((out_ / "node3.png").string())));
    std::ostringstream htus;
    for (int node = 1; node <= 5; ++node) {
        htus << "LM=8\n";
        for (int i = 0; i < 8; ++i)
            htus << 100 + 100 * std::cos(i * 0.785) << ' ' << 200 + 150 * std::sin(i * 0.785)
                 << '\n';
        htus << "ID=node " << node << '\n';
        if (node == 3) htus << "IMAGE=node3.png\n";
    }
    std::ofstream(out_ / "htus-in.lmk") << htus.str();
    ASSERT_EQ(run({"--data", kApes + "apes-means.lmk", "--additive", kApes + "apes-nj.nex",
                   "--htu-images", (out_ / "htus-in.lmk").string(), "--figures", "png",
                   "--shape-at", "htu:5", "--start", "htu:3"}),
              0)
        << err_.str();
    // The box is the picture, 300 x 400, drawn whole with its shape kept, filling most of the
    // figure's height (the grid as the spline bends it reaches a little beyond it).
    const QImage png = Png(out_ / "shape-htu-5.png");
    EXPECT_EQ(png.size(), QSize(800, 600));
    QRect magenta;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            if (png.pixelColor(x, y) == QColor(Qt::magenta)) magenta |= QRect(x, y, 1, 1);
    EXPECT_GT(magenta.height(), 450);
    EXPECT_NEAR(double(magenta.width()) / magenta.height(), 0.75, 0.01);
    EXPECT_GT(magenta.left(), 0);
    EXPECT_LT(magenta.right(), 799);
    EXPECT_GT(magenta.top(), 0);

    // Without the picture the figure is drawn on the configuration's box, and the report says so.
    fs::remove(out_ / "node3.png");
    ASSERT_EQ(run({"--data", kApes + "apes-means.lmk", "--additive", kApes + "apes-nj.nex",
                   "--htu-images", (out_ / "htus-in.lmk").string(), "--figures", "png",
                   "--shape-at", "htu:5", "--start", "htu:3"}),
              0)
        << err_.str();
    EXPECT_NE(results_.text("report.txt")
                  .find("Picture not read: " + (out_ / "node3.png").string() +
                        " (the shape figures are drawn without it)\n"),
              std::string::npos);
    const QImage bare = Png(out_ / "shape-htu-5.png");
    int magentaLeft = 0;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            magentaLeft += bare.pixelColor(x, y) == QColor(Qt::magenta) ? 1 : 0;
    EXPECT_EQ(magentaLeft, 0);
}

TEST_F(TreeFigures, RasterTreesTallerThan32000PixelsAreRefused) {
    // 3000-point labels: rows 1.5 x 4000 pixels apart, the axis's two rows of texts, 7 rows and
    // the margins
    const std::string ini = (out_ / "Arbolin.ini").string();
    std::ofstream(ini) << "[PlotTreeOp]\nLabelHeight=3000\n";
    EXPECT_EQ(run({"--data", kApes + "apes-means.lmk", "--ultrametric", kApes + "apes-upgma.vnx",
                   "--figures", "png,svg", "--settings", ini}),
              1);
    const std::string message = "tree.png was not written: the whole tree is 54010 pixels tall, "
                                "and PNG figures are limited to 32000 pixels (SVG, PDF and EMF "
                                "figures are not)";
    EXPECT_EQ(err_.str(), "arbolin: " + message + "\n");
    EXPECT_NE(results_.text("report.txt").find(message), std::string::npos);
    EXPECT_FALSE(fs::exists(out_ / "tree.png"));
    EXPECT_TRUE(fs::exists(out_ / "tree.svg"));
    EXPECT_TRUE(fs::exists(out_ / "htus.lmk")); // the run went on
}

TEST_F(TreeFigures, TreeOfDepthZeroIsDrawnAsACladogram) {
    std::string nexus = ReadWholeFile(kApes + "apes-nj.nex");
    std::string zero;
    for (size_t i = 0; i < nexus.size(); ++i) {
        zero += nexus[i];
        if (nexus[i] == ':') {
            zero += '0';
            while (i + 1 < nexus.size() && (std::isdigit(nexus[i + 1]) || nexus[i + 1] == '.'))
                ++i;
        }
    }
    std::ofstream(out_ / "zero.nex") << zero;
    // An additive fit needs a branch of some length below the root; the tree is drawn anyway.
    EXPECT_EQ(run({"--data", kApes + "apes-means.lmk", "--additive", (out_ / "zero.nex").string(),
                   "--figures", "png,svg"}),
              1);
    EXPECT_NE(results_.text("report.txt")
                  .find("All branch lengths are 0: the tree is drawn as a cladogram\n"),
              std::string::npos);
    EXPECT_EQ(Png(out_ / "tree.png").size(), QSize(800, 7 * kPitch + 10));
    EXPECT_TRUE(fs::exists(out_ / "tree.svg"));
}

TEST_F(TreeFigures, BadArgumentsWriteNoFigureOfTheTree) {
    const std::vector<std::vector<std::string>> cases = {
        {"--shape-at", "htu:9"},
        {"--shape-at", "branch:htu:1:0.5"},
        {"--shape-at", "htu:1", "--sequence", "otu:2,otu:7"},
        {"--shape-at", "htu:1", "--sequence", "otu:2,otu:3", "--start", "htu:6"},
    };
    for (const auto& extra : cases) {
        fs::remove_all(out_);
        std::vector<std::string> args = {"--data",     kApes + "apes-means.lmk",
                                         "--additive", kApes + "apes-nj.nex",
                                         "--figures",  "png,svg"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run(args), 1) << extra.back();
        // checked before any file
        EXPECT_EQ(results_.files(), std::set<std::string>{"report.txt"}) << extra.back();
    }
}

namespace {

// Pixels that are clearly coloured (neither grey nor near it).
int ColouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).hsvSaturation() > 80) ++count;
    return count;
}

// The branches coloured by their shape change or rate, with the legend's colour bar: the
// coloured figures hold many more coloured pixels than the plain one, and change and rate
// differ.
TEST_F(TreeFigures, BranchesColouredByShapeChangeOrRate) {
    if (!fs::exists(kBirds + "birds-sim.lmk")) GTEST_SKIP() << "shared data sets not found";
    QImage figures[3];
    const char* by[3] = {nullptr, "change", "rate"};
    for (int i = 0; i < 3; ++i) {
        fs::remove_all(out_);
        std::vector<std::string> args = {"--data",     kBirds + "birds-sim.lmk",
                                         "--additive", kBirds + "birds.nex",
                                         "--figures",  "png"};
        if (by[i]) args.insert(args.end(), {"--color-branches", by[i]});
        ASSERT_EQ(run(args), 0) << err_.str();
        figures[i] = Png(out_ / "tree.png");
        ASSERT_FALSE(figures[i].isNull());
        if (const char* dir = std::getenv("ARBOLIN_GRAB_DIR"); dir && by[i])
            figures[i].save(QString(dir) + "/tree-coloured-by-" + by[i] + ".png");
    }
    const int plain = ColouredPixels(figures[0]);
    EXPECT_GT(ColouredPixels(figures[1]), plain + 500);
    EXPECT_GT(ColouredPixels(figures[2]), plain + 500);
    EXPECT_NE(figures[1], figures[2]);
}

} // namespace
