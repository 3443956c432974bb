#include "ShapeHelpers.h"
#include "shape/PartialWarps.h"
#include "shape/Superimposition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double distance2(const TSpecimen& a, const TSpecimen& c, double turn, double scale) {
    double d = 0.0;
    for (int i = 1; i <= a.nLM(); ++i) {
        const Tcoords p = a.GetXY(i), q = c.GetXY(i);
        const double x = scale * (std::cos(turn) * p.x - std::sin(turn) * p.y);
        const double y = scale * (std::sin(turn) * p.x + std::cos(turn) * p.y);
        d += (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
    }
    return d;
}

struct Gpa {
    std::unique_ptr<TdataList> data;
    std::unique_ptr<TSpecimen> ref;
    std::unique_ptr<TdataList> aligned;
    std::unique_ptr<Tmatrix> rot;
    TConsensusExtent ext{};
    ReportLines rep;
};

} // namespace

TEST(ApesGpa, ConsensusIsCentredUnitSizeAndEveryFitIsOptimal) {
    Gpa g;
    g.data = ReadSimpleLmk(ApesPath());
    if (!g.data) GTEST_SKIP() << "apes data not found at " << ApesPath();
    ASSERT_EQ(g.data->Count(), 167);
    AnalysisSettings s;
    s.ScaleMethod = 0;      // keep the optimal scale of every fit
    s.ProjectionMethod = 2; // and do not project, so the fits stay as fitted
    s.ShowProgress = false;
    ASSERT_TRUE(GPAConsensus(g.rep.sink(), g.ref, *g.data, g.aligned, g.ext, s, g.rot));

    double mx = 0, my = 0, ss = 0;
    for (int i = 1; i <= 8; ++i) {
        const Tcoords p = g.ref->GetXY(i);
        mx += p.x;
        my += p.y;
        ss += p.x * p.x + p.y * p.y;
    }
    EXPECT_NEAR(mx, 0.0, 1e-12);
    EXPECT_NEAR(my, 0.0, 1e-12);
    EXPECT_NEAR(ss, 1.0, 1e-12);

    // The last numbered line reports convergence.
    int passes = 0;
    for (size_t i = 2; i < g.rep.lines.size() && g.rep.lines[i] != " "; ++i)
        ++passes;
    ASSERT_GE(passes, 2);
    ASSERT_LT(passes, 16);
    EXPECT_LT(std::stod(g.rep.lines[size_t(passes) + 1].substr(6)), 1e-7);

    for (const auto& a : *g.aligned) {
        const double d0 = distance2(*a, *g.ref, 0.0, 1.0);
        for (double turn : {-0.01, 0.01})
            EXPECT_GE(distance2(*a, *g.ref, turn, 1.0), d0) << a->ID();
        for (double scale : {0.99, 1.01})
            EXPECT_GE(distance2(*a, *g.ref, 0.0, scale), d0) << a->ID();
        EXPECT_NEAR(a->Centroid().x, 0.0, 1e-12);
        EXPECT_NEAR(a->Centroid().y, 0.0, 1e-12);
    }
    EXPECT_EQ((*g.aligned)[0].ID(), "gorf1");
    EXPECT_EQ((*g.aligned)[166].ID(), "pongom30");
}

TEST(ApesGpa, PartialWarpsOfTheConsensus) {
    Gpa g;
    g.data = ReadSimpleLmk(ApesPath());
    if (!g.data) GTEST_SKIP() << "apes data not found at " << ApesPath();
    AnalysisSettings s;
    s.ShowProgress = false;
    ASSERT_TRUE(GPAConsensus({}, g.ref, *g.data, g.aligned, g.ext, s, g.rot));
    std::unique_ptr<Tmatrix> L, Li, W, E, U;
    std::unique_ptr<TVect> be;
    ReportLines rep;
    ASSERT_TRUE(PartialWarps(*g.aligned, *g.ref, L, Li, W, E, be, U, rep.sink(), 3, false));
    ASSERT_EQ(W->nRows(), 167);
    ASSERT_EQ(W->nCols(), 12);
    EXPECT_EQ(W->ColLabs()->front(), "1X");
    EXPECT_EQ(W->ColLabs()->at(9), "5Y");
    EXPECT_EQ(W->ColLabs()->back(), "UniY");
    EXPECT_EQ(W->RowLabs()->at(30), "gorm1");
    for (int k = 1; k < 8; ++k)
        EXPECT_GE(be->geti(k), be->geti(k + 1));
    EXPECT_GT(be->geti(5), 1e-6);
    for (int k = 6; k <= 8; ++k)
        EXPECT_NEAR(be->geti(k), 0.0, 1e-9);
    EXPECT_EQ(E->nCols(), 5); // the complement method keeps only the principal warps
    double sx = 0, sy = 0;
    for (int i = 1; i <= 167; ++i) {
        sx += W->Getij(i, 11) * W->Getij(i, 11);
        sy += W->Getij(i, 12) * W->Getij(i, 12);
    }
    EXPECT_GE(sx, sy);
    EXPECT_GT(sy, 0.0);
}
