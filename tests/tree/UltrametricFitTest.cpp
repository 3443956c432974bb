#include "TreeTestUtil.h"

#include "core/Specimen.h"
#include "core/Vectors.h"
#include "shape/ThinPlateSpline.h"
#include "shape/WarpScores.h"
#include "tree/HTUShapes.h"
#include "tree/UltrametricFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

namespace {
TTree_mx Tree(int type, std::vector<int> otus, std::vector<double> levels) {
    TTree_mx t(type, static_cast<int>(otus.size()));
    for (size_t k = 0; k < otus.size(); ++k)
        t.putILi(otus[k], k < levels.size() ? levels[k] : 0.0, static_cast<int>(k) + 1);
    return t;
}

Tmatrix Scores() {
    Tmatrix w("Weight matrix", Tkind::Rectangular, 3, 2);
    const double v[3][2] = {{1, 10}, {3, 20}, {8, 60}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            w.Putij(i, j, v[i - 1][j - 1]);
    return w;
}
} // namespace

TEST(UltrametricFit, SimilarityTree) {
    TTree_mx t = Tree(6, {2, 1, 3}, {0.9, 0.5});
    Tmatrix w = Scores();
    std::vector<std::string> lines;
    AddProc report = [&](const std::string& l) { lines.push_back(l); };
    TUltrametricFit weighted = FitUltrametricTree(t, w, true, nullptr, report);
    EXPECT_EQ(weighted.nHTUs, 2);
    EXPECT_EQ(weighted.HTUWeightMatrix->comment(), "Weight mx. for HTUs - Arbolin");
    EXPECT_EQ(weighted.HTUWeightMatrix->Getij(1, 1), 2);
    EXPECT_EQ(weighted.HTUWeightMatrix->Getij(1, 2), 15);
    EXPECT_EQ(weighted.HTUWeightMatrix->Getij(2, 1), 5);    // (2 + 8) / 2
    EXPECT_EQ(weighted.HTUWeightMatrix->Getij(2, 2), 37.5); // (15 + 60) / 2
    EXPECT_EQ(lines, (std::vector<std::string>{"  1:  1 2", "  2:  1 2 3"}));

    TUltrametricFit plain = FitUltrametricTree(t, w, false, nullptr, {});
    EXPECT_EQ(plain.HTUWeightMatrix->Getij(2, 1), 4);  // (2 x 2 + 8) / 3
    EXPECT_EQ(plain.HTUWeightMatrix->Getij(2, 2), 30); // (2 x 15 + 60) / 3
}

TEST(UltrametricFit, DistanceTreeJoinsSmallerLevelsFirst) {
    TUltrametricFit fit =
        FitUltrametricTree(Tree(5, {2, 1, 3}, {0.9, 0.5}), Scores(), true, nullptr, {});
    EXPECT_EQ(fit.Clusters->Geti(1).MembersText(), " 1 3");
    EXPECT_EQ(fit.Clusters->Geti(2).MembersText(), " 1 2 3");
    EXPECT_EQ(fit.HTUWeightMatrix->Getij(1, 1), 4.5);
}

TEST(UltrametricFit, EqualLevelsMergeAtOnce) {
    TUltrametricFit fit =
        FitUltrametricTree(Tree(6, {1, 2, 3}, {0.5, 0.5}), Scores(), false, nullptr, {});
    EXPECT_EQ(fit.Clusters->Geti(1).MembersText(), " 1 2 3");
    EXPECT_EQ(fit.Clusters->Geti(2).MembersText(), "");
    EXPECT_EQ(fit.HTUWeightMatrix->Getij(1, 1), 4);
    EXPECT_EQ(fit.HTUWeightMatrix->Getij(2, 1), 0);
    EXPECT_EQ(fit.nHTUs, 2);
}

TEST(UltrametricFit, ApesUpgmaClusters) {
    std::string path = SharedData("apes/apes-upgma.vnx");
    if (path.empty()) GTEST_SKIP() << "shared apes data not found";
    std::unique_ptr<TTree_mx> t;
    ASSERT_TRUE(OpenTreeMatrixFile(path, 6, t));
    Tmatrix w("w", Tkind::Rectangular, 6, 1);
    for (int i = 1; i <= 6; ++i)
        w.Putij(i, 1, i);
    TUltrametricFit fit = FitUltrametricTree(*t, w, true, nullptr, {});
    // Clusters form at the leftmost local maximum first: Pongo, Pan, Gorilla, Pan+Gorilla, all.
    const char* sets[] = {" 5 6", " 3 4", " 1 2", " 1 2 3 4", " 1 2 3 4 5 6"};
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(fit.Clusters->Geti(j).MembersText(), sets[j - 1]);
    EXPECT_EQ(fit.HTUWeightMatrix->Getij(4, 1), (3.5 + 1.5) / 2);
}

namespace {
// The fit as a plain algorithm: items in arrays, moved along as clusters form, and every
// cluster's members as a std::set.
struct PlainFit {
    std::vector<std::set<int>> clusters;
    std::vector<std::vector<double>> scores;
};

PlainFit FitPlainly(const TTree_mx& t, const Tmatrix& w, bool weighted) {
    const int n = t.nOTUs();
    const double sign = t.mx_type() == 5 ? -1 : 1;
    std::vector<double> L(size_t(n) + 1);
    std::vector<int> P(size_t(n) + 1), W(size_t(n) + 1, 1);
    for (int k = 1; k <= n; ++k) {
        L[size_t(k)] = k < n ? sign * t.getLi(k) : -999;
        P[size_t(k)] = t.getIi(k);
    }
    PlainFit fit{
        std::vector<std::set<int>>(size_t(n)),
        std::vector<std::vector<double>>(size_t(n), std::vector<double>(size_t(w.nCols())))};
    int start = 1, j = 0;
    while (start <= n - 1) {
        int first = start, last = n;
        for (int k = start; k <= n - 1; ++k) {
            if (L[size_t(k)] > L[size_t(k + 1)]) {
                last = k + 1;
                break;
            }
            if (k == n - 1) break;
            if (L[size_t(k)] < L[size_t(k + 1)]) first = k + 1;
        }
        ++j;
        int count = 0;
        for (int l = first; l <= last; ++l) {
            int p = P[size_t(l)];
            if (p > 0)
                fit.clusters[size_t(j)].insert(p);
            else
                fit.clusters[size_t(j)].insert(fit.clusters[size_t(-p)].begin(),
                                               fit.clusters[size_t(-p)].end());
            count += weighted ? 1 : W[size_t(l)];
        }
        for (int c = 1; c <= w.nCols(); ++c) {
            double sum = 0;
            for (int l = first; l <= last; ++l) {
                int p = P[size_t(l)];
                double v = p > 0 ? w.Getij(p, c) : fit.scores[size_t(-p)][size_t(c - 1)];
                sum += (weighted ? 1 : W[size_t(l)]) * v;
            }
            fit.scores[size_t(j)][size_t(c - 1)] = sum / count;
        }
        W[size_t(last)] = count;
        P[size_t(last)] = -j;
        int d = last - first;
        for (int k = first - 1; k >= start; --k) {
            L[size_t(k + d)] = L[size_t(k)];
            P[size_t(k + d)] = P[size_t(k)];
            W[size_t(k + d)] = W[size_t(k)];
        }
        start += d;
    }
    return fit;
}
} // namespace

TEST(UltrametricFit, RandomTreesMatchThePlainAlgorithm) {
    std::mt19937 gen(17);
    for (int round = 0; round < 12; ++round) {
        const int n = 2 + int(gen() % 400);
        // Few distinct levels make plateaus of equal levels (multifurcations); some rounds
        // repeat an OTU, which the reader allows.
        const int levels = round % 3 == 0 ? 4 : 1000;
        std::vector<int> otus(static_cast<size_t>(n));
        std::iota(otus.begin(), otus.end(), 1);
        std::shuffle(otus.begin(), otus.end(), gen);
        if (round % 4 == 1) otus[size_t(n / 2)] = otus[0];
        std::vector<double> L(static_cast<size_t>(n));
        for (auto& l : L)
            l = double(gen() % levels) / 7;
        TTree_mx t = Tree(round % 2 ? 5 : 6, otus, L);
        Tmatrix w("w", Tkind::Rectangular, n, 3);
        for (int i = 1; i <= n; ++i)
            for (int c = 1; c <= 3; ++c)
                w.Putij(i, c, double(gen() % 10000) / 97);
        for (bool weighted : {true, false}) {
            SCOPED_TRACE("round " + std::to_string(round) + (weighted ? " weighted" : ""));
            TUltrametricFit fit = FitUltrametricTree(t, w, weighted, nullptr, {});
            PlainFit want = FitPlainly(t, w, weighted);
            for (int j = 1; j <= n - 1; ++j) {
                std::string text;
                for (int m : want.clusters[size_t(j)])
                    text += " " + std::to_string(m);
                ASSERT_EQ(fit.Clusters->Geti(j).MembersText(), text) << "cluster " << j;
                for (int i = 1; i <= n; ++i)
                    ASSERT_EQ(fit.Clusters->Geti(j).geti(i),
                              want.clusters[size_t(j)].count(i) == 1);
                for (int c = 1; c <= 3; ++c)
                    ASSERT_EQ(fit.HTUWeightMatrix->Getij(j, c),
                              want.scores[size_t(j)][size_t(c - 1)]);
            }
            // Subsets between clusters follow the members.
            for (int a = 1; a <= std::min(n - 1, 40); ++a)
                for (int b = 1; b <= std::min(n - 1, 40); ++b) {
                    const auto& A = want.clusters[size_t(a)];
                    const auto& B = want.clusters[size_t(b)];
                    ASSERT_EQ(fit.Clusters->within(b, fit.Clusters->Geti(a)),
                              std::includes(B.begin(), B.end(), A.begin(), A.end()));
                }
        }
    }
}

TEST(HTUShapes, MapToReferenceFrame) {
    Tcoords p = MapToReferenceFrame(1, 2, nullptr, nullptr);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    TSpecimen ref(3, 2);
    ref.setCsize(2);
    ref.setCentroid({1, 1, 0});
    Tmatrix r("rotation", Tkind::Rectangular, 2, 2);
    r.Putij(1, 2, -1);
    r.Putij(2, 1, 1);
    p = MapToReferenceFrame(1, 0, &ref, &r);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 3);
    p = MapToReferenceFrame(1, 0, &ref, nullptr);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 1);
}

TEST(HTUShapes, WarpConsensusThroughTheIdentitySpline) {
    TSpecimen c(5, 2);
    const double xy[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.3, 0.6}};
    for (int i = 1; i <= 5; ++i)
        c.PutXY(i, {xy[i - 1][0], xy[i - 1][1]});
    std::unique_ptr<Txy> W;
    SplineCoefficients(c, c, W);
    TSpecimen target(5, 2);
    WarpConsensus(c, *W, nullptr, nullptr, target);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(target.GetXY(i).x, xy[i - 1][0], 1e-9);
        EXPECT_NEAR(target.GetXY(i).y, xy[i - 1][1], 1e-9);
    }
}

TEST(HTUShapes, FitBuildsTheHTUConfigurationsFromTheirScores) {
    // Principal warps = identity: warp k moves landmark k, so an HTU with scores s is the
    // consensus with landmark 1 moved by (s1, s2) and landmark 2 by (s3, s4).
    const int nLM = 5;
    TSpecimen c(nLM, 2);
    const double xy[nLM][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.3, 0.6}};
    for (int i = 1; i <= nLM; ++i)
        c.PutXY(i, {xy[i - 1][0], xy[i - 1][1]});
    std::unique_ptr<Tmatrix> L, LInverse;
    std::unique_ptr<TiVect> index;
    BuildLMatrix(c, L, index);
    InvertFromLU(nLM, *L, LInverse, *index);
    Tmatrix E("Principal warps", Tkind::Rectangular, nLM, nLM);
    for (int i = 1; i <= nLM; ++i)
        E.Putij(i, i, 1);
    TVect energies(nLM);
    Tmatrix w("Weight matrix", Tkind::Rectangular, 3, 4);
    const double scores[3][4] = {{0.1, 0, 0, 0}, {0.3, 0.2, 0, -0.1}, {0, 0, 0, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            w.Putij(i, j, scores[i - 1][j - 1]);
    TShapeInputs shapes{&c, &E, nullptr, LInverse.get(), &energies, nullptr, nullptr};

    TUltrametricFit fit = FitUltrametricTree(Tree(6, {2, 1, 3}, {0.9, 0.5}), w, true, &shapes, {});
    ASSERT_TRUE(fit.HTUList);
    ASSERT_EQ(fit.HTUList->Count(), 2);
    const TSpecimen& h1 = (*fit.HTUList)[0];
    EXPECT_EQ(h1.ID(), "Estimated node 1");
    EXPECT_EQ(h1.comment(), "computed by Arbolin");
    EXPECT_EQ((*fit.HTUList)[1].ID(), "Estimated node 2");
    // Cluster 1 is the mean of OTUs 1 and 2: scores (0.2, 0.1, 0, -0.05).
    EXPECT_NEAR(h1.GetXY(1).x, 0.2, 1e-9);
    EXPECT_NEAR(h1.GetXY(1).y, 0.1, 1e-9);
    EXPECT_NEAR(h1.GetXY(2).x, 1, 1e-9);
    EXPECT_NEAR(h1.GetXY(2).y, -0.05, 1e-9);
    EXPECT_NEAR(h1.GetXY(5).x, 0.3, 1e-9);
    EXPECT_NEAR(h1.GetXY(5).y, 0.6, 1e-9);
}

TEST(HTUShapes, HTUListIsTheWarpOfEveryRowToTheLastBit) {
    const int nLM = 12;
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(-1, 1);
    TSpecimen c(nLM, 2);
    for (int i = 1; i <= nLM; ++i)
        c.PutXY(i, {u(gen), u(gen)});
    c.Centroids();
    std::unique_ptr<Tmatrix> L, LInverse;
    std::unique_ptr<TiVect> index;
    BuildLMatrix(c, L, index);
    InvertFromLU(nLM, *L, LInverse, *index);
    Tmatrix E("Principal warps", Tkind::Rectangular, nLM, nLM - 3);
    for (int i = 1; i <= nLM; ++i)
        for (int k = 1; k <= nLM - 3; ++k)
            E.Putij(i, k, u(gen));
    TVect energies(nLM - 3);
    Tmatrix h("Weight mx. for HTUs - Arbolin", Tkind::Rectangular, 5, 2 * (nLM - 3));
    for (int m = 1; m <= 5; ++m)
        for (int k = 1; k <= h.nCols(); ++k)
            h.Putij(m, k, 0.05 * u(gen));
    TSpecimen original(nLM, 2);
    original.Copy(c);
    original.Centroids();
    Tmatrix rotation("rotation", Tkind::Rectangular, 2, 2);
    rotation.Putij(1, 1, 0.6);
    rotation.Putij(1, 2, -0.8);
    rotation.Putij(2, 1, 0.8);
    rotation.Putij(2, 2, 0.6);
    TShapeInputs shapes{&c, &E, nullptr, LInverse.get(), &energies, &original, &rotation};
    std::unique_ptr<TdataList> list;
    BuildHTUList(h, 5, shapes, list);
    TVect scores(h.nCols());
    Txy W(nLM + 3);
    for (int m = 1; m <= 5; ++m) {
        for (int k = 1; k <= h.nCols(); ++k)
            scores.Puti(k, h.Getij(m, k));
        SplineFromScores(c, scores, E, nullptr, *LInverse, W);
        TSpecimen expected(nLM, 2);
        WarpConsensus(c, W, &original, &rotation, expected);
        for (int i = 1; i <= nLM; ++i) {
            EXPECT_EQ((*list)[size_t(m - 1)].GetXY(i).x, expected.GetXY(i).x);
            EXPECT_EQ((*list)[size_t(m - 1)].GetXY(i).y, expected.GetXY(i).y);
        }
    }
}
