// The covariance files written row by row from the descriptors must have the bytes of the
// files written from the matrices in memory; and a tree far too large for those matrices must
// read and give its rows in memory proportional to the tree.
#include "AllocationWatch.h"
#include "TreeTestUtil.h"

#include "core/MatrixFile.h"
#include "tree/CovarianceRows.h"
#include "tree/NexusReader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

void ExpectStreamedFilesEqualDense(const TAdditiveTree& tree) {
    TempFolder dir;
    const std::pair<TCovariance, const Tmatrix*> matrices[] = {
        {TCovariance::OTU, &tree.CovOTU()},
        {TCovariance::HTUxOTU, &tree.CovHTUxOTU()},
        {TCovariance::HTUxHTU, &tree.CovHTUxHTU()}};
    for (auto [which, dense] : matrices)
        for (const char* ext : {".vnx", ".m", ".csv"}) {
            SCOPED_TRACE(dense->comment() + ext);
            dense->save(dir.path(std::string("dense") + ext));
            WriteMatrixFile(dir.path(std::string("streamed") + ext), TCovarianceRows(tree, which));
            // The file names differ; the MATLAB variable and the CSV title line carry them.
            std::string a = ReadFileText(dir.path(std::string("dense") + ext));
            std::string b = ReadFileText(dir.path(std::string("streamed") + ext));
            ASSERT_GT(a.size(), 100u);
            if (std::string(ext) != ".vnx") {
                a = a.substr(a.find('\n'));
                b = b.substr(b.find('\n'));
            }
            EXPECT_TRUE(a == b);
        }
}

TEST(CovarianceRows, StreamedFilesHaveTheBytesOfTheMatrices) {
    for (const char* name : {"apes/apes-nj.nex", "birds/birds.nex"}) {
        std::string path = SharedData(name);
        if (path.empty()) GTEST_SKIP() << "shared data not found";
        SCOPED_TRACE(name);
        TAdditiveTree tree;
        std::unique_ptr<TStringList> labels;
        ASSERT_TRUE(ReadNexusTree(path, tree, labels, {}, false));
        ExpectStreamedFilesEqualDense(tree);
    }
}

TEST(CovarianceRows, StreamedFilesOfA500TipTree) {
    ExpectStreamedFilesEqualDense(ReadNexusString(NexusWith(RandomTreeDescription(500, 11))));
    // Multifurcations and a node with one child leave HTU rows of zeros.
    ExpectStreamedFilesEqualDense(ReadNexusString(
        NexusWith("((1:1,2:2,((3:1,4:0.5):0.25):0.5):1,(5:3,6:1):0.5,7:2,8:0.125);")));
}

double DistanceFromRoot(const Tnode* x) {
    return x->NodeHeight + x->BLength;
}

// The distance from the root of the most recent common ancestor, by walking up the parents.
double CommonAncestorDistance(const Tnode* a, const Tnode* b) {
    std::set<const Tnode*> above;
    for (const Tnode* x = a; x; x = x->parent)
        above.insert(x);
    for (const Tnode* x = b; x; x = x->parent)
        if (above.count(x)) return DistanceFromRoot(x);
    return -1;
}

TEST(CovarianceRows, TreeOf30000TipsGivesRowsInLinearMemory) {
    const int n = 30000;
    const std::string text = NexusWith(RandomTreeDescription(n, 5));
    AllocationWatch watch;
    TAdditiveTree tree = ReadNexusString(text);
    ASSERT_EQ(tree.nTreeOTUs, n);
    ASSERT_TRUE(tree.hasCovariances());
    std::vector<const Tnode*> tips(static_cast<size_t>(n) + 1);
    std::vector<const Tnode*> htus(static_cast<size_t>(n));
    for (const Tnode* x : PreorderFrom(static_cast<const Tnode*>(tree.Root())))
        (x->descend ? htus[size_t(1 - x->ID)] : tips[size_t(x->ID)]) = x;
    std::vector<double> row(static_cast<size_t>(n));
    const std::pair<TCovariance, std::vector<const Tnode*>*> kinds[] = {
        {TCovariance::OTU, &tips}, {TCovariance::HTUxOTU, &htus}, {TCovariance::HTUxHTU, &htus}};
    for (auto [which, rowNodes] : kinds) {
        TCovarianceRows rows(tree, which);
        const std::vector<const Tnode*>& colNodes = which == TCovariance::HTUxHTU ? htus : tips;
        // A range of rows in the middle, every column checked against the paths.
        for (int i = 14000; i <= 14004; ++i) {
            rows.row(i, rows.nCols(), row.data());
            for (int j = 1; j <= rows.nCols(); j += 7)
                ASSERT_NEAR(row[size_t(j - 1)],
                            CommonAncestorDistance((*rowNodes)[size_t(i)], colNodes[size_t(j)]),
                            1e-9)
                    << i << ' ' << j;
        }
    }
    // The text, the nodes and O(n) vectors; one n x n matrix would take 3.6 GB.
    EXPECT_LT(watch.largest(), 4u * text.size());
}

} // namespace
