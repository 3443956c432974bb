// CoeffMatrix and the contrast coefficients written row by row must have the bytes of the files
// written from the matrices in memory, and of the contrasts computed as they are defined; and a
// tree of 30,000 tips must read, fit and give its rows in memory proportional to the tree.
#include "AllocationWatch.h"
#include "TreeTestUtil.h"

#include "core/MatrixFile.h"
#include "tree/AdditiveFit.h"
#include "tree/CovarianceRows.h"
#include "tree/NexusReader.h"
#include "tree/TreeExport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The contrast coefficients as defined: X holds the ancestral weight of every OTU at every node
// (n x (n + nHTUs)); in postorder every node with two or more children takes the contrast of its
// first two on the unit vectors of all OTUs at once, and lengthens its stem.
Tmatrix DefinedContrasts(const TAdditiveTree& tree, const TEdgeList& edges) {
    const int n = tree.nTreeOTUs, nh = tree.nHTUs();
    Tmatrix K("Contrast coefficients", Tkind::Rectangular, n, nh);
    std::vector<std::vector<double>> X(size_t(n) + 1, std::vector<double>(size_t(n + nh) + 1));
    for (int j = 1; j <= n; ++j)
        X[size_t(j)][size_t(j)] = 1;
    std::vector<double> stem(size_t(n + nh) + 1);
    for (int e = 0; e < edges.EdgeCount; ++e)
        stem[size_t(edges.ConnectionGraph[size_t(e)].second)] = edges.EdgeLengths[size_t(e)];
    auto index = [n](const Tnode* x) { return size_t(x->ID > 0 ? x->ID : n + 1 - x->ID); };
    for (const Tnode* c : PostorderFrom(static_cast<const Tnode*>(tree.TreeRoot.get()))) {
        const Tnode* a = c->descend.get();
        if (!a || !a->sib) continue;
        const size_t ia = index(a), ib = index(a->sib.get()), ic = index(c);
        const int h = int(ic) - n;
        double v1 = stem[ia], v2 = stem[ib], s = v1 + v2;
        if (!(s > 0)) continue;
        double f = 1 / std::sqrt(s);
        for (int j = 1; j <= n; ++j) {
            std::vector<double>& x = X[size_t(j)];
            K.at(j, h) = (x[ia] - x[ib]) * f;
            x[ic] = (v2 * x[ia] + v1 * x[ib]) / s;
        }
        stem[ic] += v1 * v2 / s;
    }
    return K;
}

void ExpectSameFiles(const std::string& a, const std::string& b, bool named) {
    std::string ta = ReadFileText(a), tb = ReadFileText(b);
    ASSERT_GT(ta.size(), 50u);
    if (named) { // the MATLAB variable and the CSV title carry the file's name
        ta = ta.substr(ta.find('\n'));
        tb = tb.substr(tb.find('\n'));
    }
    EXPECT_TRUE(ta == tb) << a;
}

void ExpectStreamedFitFilesEqualDense(const TAdditiveTree& tree, const TOTULabels& labels) {
    Tmatrix w = RandomScores(tree.nTreeOTUs, 4, 3);
    WarningCatcher warnings;
    TAdditiveFit fit = FitAdditiveTree(tree, w, false, nullptr, {});
    TempFolder dir;
    for (const char* ext : {".vnx", ".m", ".csv"}) {
        fit.CoeffMatrix().save(dir.path(std::string("dense") + ext));
        WriteMatrixFile(dir.path(std::string("streamed") + ext), *fit.Coefficients);
        ExpectSameFiles(dir.path(std::string("dense") + ext),
                        dir.path(std::string("streamed") + ext), std::string(ext) != ".vnx");
    }
    Tmatrix defined = DefinedContrasts(tree, fit.edges);
    for (const char* ext : {".vnx", ".m"}) {
        WriteContrasts(dir.path(std::string("defined") + ext), TStoredRows(defined), labels);
        SaveContrasts(dir.path(std::string("contrasts") + ext), fit, labels, {});
        ExpectSameFiles(dir.path(std::string("defined") + ext),
                        dir.path(std::string("contrasts") + ext), false);
    }
}

TEST(FitRows, StreamedFilesOfTheSharedTrees) {
    for (const char* name : {"apes/apes-nj.nex", "birds/birds.nex"}) {
        std::string path = SharedData(name);
        if (path.empty()) GTEST_SKIP() << "shared data not found";
        SCOPED_TRACE(name);
        TAdditiveTree tree;
        std::unique_ptr<TStringList> labels;
        ASSERT_TRUE(ReadNexusTree(path, tree, labels, {}, false));
        ExpectStreamedFitFilesEqualDense(tree, {nullptr, labels.get()});
    }
}

TEST(FitRows, StreamedFilesOfA500TipTree) {
    ExpectStreamedFitFilesEqualDense(ReadNexusString(NexusWith(RandomTreeDescription(500, 23))),
                                     {});
    // Multifurcations (the root among them), a node with one child and a zero-length pair, whose
    // contrast is not made.
    ExpectStreamedFitFilesEqualDense(
        ReadNexusString(NexusWith("((1:1,2:2,((3:1,4:0.5):0.25):0.5):1,(5:0,6:0):0.5,"
                                  "(7:2,(8:1,9:1,10:3):0.5):1,11:0.125);")),
        {});
}

TEST(FitRows, TreeOf30000TipsFitsInLinearMemory) {
    const int n = 30000, cols = 40;
    const std::string text = NexusWith(RandomTreeDescription(n, 8));
    Tmatrix w = RandomScores(n, cols, 9);
    AllocationWatch watch;
    TAdditiveTree tree = ReadNexusString(text);
    ASSERT_EQ(tree.nTreeOTUs, n);
    TAdditiveFit fit = FitAdditiveTree(tree, w, false, nullptr, {});
    ASSERT_EQ(fit.nHTUs, n - 1);
    // A range of rows of each n x n result.
    std::vector<double> row(static_cast<size_t>(n));
    for (int h = 20000; h <= 20002; ++h) {
        fit.Coefficients->row(h, n, row.data());
        // Every estimate is a weighted mean of the OTUs with these weights.
        double weights = 0, estimate = 0;
        for (int j = 1; j <= n; ++j) {
            weights += row[size_t(j - 1)];
            estimate += row[size_t(j - 1)] * w.Getij(j, 7);
        }
        EXPECT_NEAR(weights, 1, 1e-9);
        EXPECT_NEAR(estimate, fit.HTUWeightMatrix->Getij(h, 7), 1e-9);
    }
    std::vector<const Tnode*> tips(static_cast<size_t>(n) + 1);
    for (const Tnode* x : PreorderFrom(static_cast<const Tnode*>(tree.Root())))
        if (!x->descend) tips[size_t(x->ID)] = x;
    for (int i = 777; i <= 779; ++i) {
        fit.Contrasts->row(i, n - 1, row.data());
        // OTU i takes part only in the contrasts at the nodes above it, and in every one of them
        // in this binary tree.
        std::vector<bool> above(static_cast<size_t>(n));
        for (const Tnode* x = tips[size_t(i)]->parent; x->parent; x = x->parent)
            above[size_t(1 - x->ID)] = true;
        for (int h = 1; h <= n - 1; ++h)
            ASSERT_EQ(row[size_t(h - 1)] != 0, above[size_t(h)]) << i << " " << h;
    }
    TCovarianceRows covariances(tree, TCovariance::HTUxOTU);
    covariances.row(n - 1, n, row.data());
    // The tree text, the weight matrix and vectors of n; one n x n matrix would take 7.2 GB.
    EXPECT_LT(watch.largest(), size_t(n) * cols * 8 + 4 * text.size());
}

} // namespace
