/*
 * Runs PartialWarps on small hand-made configurations and compares its score matrix, report lines,
 * warning messages and uniform vectors with expected values. A reference and a list of specimens
 * go in through the Warps helper, which owns the output matrices and records the report for the
 * assertions. The reference is normalized or aligned to its principal axes before most runs. The
 * uniform component is also reached without PartialWarps, through UniformComponent and
 * BuildUniformVectors, to check its failure on a degenerate reference and its agreement with the
 * full run.
 */
#include "shape/PartialWarps.h"
#include "ShapeHelpers.h"
#include "core/ElmkException.h"
#include "shape/Procrustes.h"
#include "shape/UniformComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Pts = std::vector<std::pair<double, double>>;

// Holds the outputs of one run. The matrices stay owned here between calls, so a test can put
// something in them first and see what a failing run leaves behind.
struct Warps {
    std::unique_ptr<Tmatrix> L, Li, W, E, U;
    std::unique_ptr<TVect> be;
    ReportLines rep;
    bool run(const TdataList& aligned, const TSpecimen& C, int method) {
        return PartialWarps(aligned, C, L, Li, W, E, be, U, rep.sink(), method, false);
    }
};

// Normalized specimens, the first of which is also the consensus.
std::unique_ptr<TdataList> normalized(const std::vector<Pts>& shapes) {
    auto list = MakeList(shapes);
    // Normalizes in place, specimen by specimen, so the list returned is the same one that was
    // built, in the same order.
    for (auto& s : *list)
        s->Normalize();
    return list;
}

std::vector<std::string> labels(const Tmatrix& m) {
    return *m.ColLabs();
}

const Pts kFour = {{0, 0}, {2, 0.2}, {2.2, 1.9}, {0.1, 2}};

} // namespace

TEST(PartialWarps, FourLandmarksGiveOneWarp) {
    auto list = normalized({kFour,
                            {{0, 0.1}, {2.1, 0.2}, {2, 2.1}, {0, 1.8}},
                            {{0.2, 0}, {2, 0}, {2.3, 2}, {0, 2.2}}});
    auto C = MakeSpecimen(kFour);
    C->Normalize();
    Warps w;
    ASSERT_TRUE(w.run(*list, *C, 3));
    // With p landmarks there are p - 3 warps of two columns each, then the two uniform columns.
    // Four landmarks give 1 warp, so the uniform scores sit in columns 3 and 4.
    EXPECT_EQ(labels(*w.W), (std::vector<std::string>{"1X", "1Y", "UniX", "UniY"}));
    ASSERT_GE(w.rep.lines.size(), 5u);
    EXPECT_EQ(w.rep.lines[0], " ");
    EXPECT_EQ(w.rep.lines[1], "Eigenvalues for each principal warp:");
    EXPECT_EQ(w.rep.lines[2], "  i       Lambda");
    EXPECT_EQ(w.rep.lines[3].substr(0, 4), "  1 ");
    // The index takes the first 4 characters of the row, which leaves 12 for the eigenvalue: 4 +
    // 12 = 16.
    EXPECT_EQ(w.rep.lines[3].size(), 16u);
    EXPECT_EQ(w.rep.lines[4], "");
    const std::vector<std::string> method3 = {
        "",
        "Uniform component estimated by sweeping the partial warps",
        "from the projections of the aligned coordinates into the",
        "tangent space and then using SVD to extract the non-singular",
        "dimensions.",
        " "};
    // Comparing up to the end of the report also fails on an extra line after the method text.
    EXPECT_EQ(std::vector<std::string>(w.rep.lines.begin() + 5, w.rep.lines.end()), method3);
    EXPECT_EQ(w.E->nCols(), 1);
    EXPECT_EQ(w.U->comment(), "unifcoeffs");
    // The specimen equal to the consensus has a zero warp score.
    EXPECT_NEAR(w.W->Getij(1, 1), 0.0, 1e-15);
    EXPECT_NEAR(w.W->Getij(1, 2), 0.0, 1e-15);

    Warps none;
    ASSERT_TRUE(none.run(*list, *C, 0));
    // Method 0 leaves the uniform component out: no UniX and UniY columns, and U stays null.
    EXPECT_EQ(labels(*none.W), (std::vector<std::string>{"1X", "1Y"}));
    EXPECT_EQ(none.U, nullptr);
    // E has one column per landmark here, against one per warp in the method 3 run above.
    EXPECT_EQ(none.E->nCols(), 4);
}

TEST(PartialWarps, ThreeLandmarksSwitchComplementToRegression) {
    // Three landmarks leave 3 - 3 = 0 warps, so there is nothing for method 3 to sweep out and the
    // run has to change its method and report that.
    const Pts tri = {{0, 0}, {2, 0.2}, {1, 1.8}};
    auto list = normalized({tri, {{0, 0.1}, {2.1, 0}, {1.1, 1.7}}});
    auto C = MakeSpecimen(tri);
    C->Normalize();
    Warps w;
    ASSERT_TRUE(w.run(*list, *C, 3));
    EXPECT_EQ(labels(*w.W), (std::vector<std::string>{"UniX", "UniY"}));
    const std::vector<std::string> expected = {" ",
                                               "No principal warps because only 3 landmarks.",
                                               "",
                                               "Uniform method changed to regression because nLM=3",
                                               "",
                                               "Uniform component estimated by regression of the",
                                               "projections of the aligned coordinates into the",
                                               "tangent space and then using SVD to extract the ",
                                               "non-singular dimensions.",
                                               " "};
    EXPECT_EQ(w.rep.lines, expected);
}

TEST(PartialWarps, ErrorsGoToTheWarningBoxAndReleaseTheMatrices) {
    // The second and fifth landmarks are both (1, 0). The warning counts landmarks from 1, hence
    // "2 and 5".
    auto C = MakeSpecimen({{0, 0}, {1, 0}, {2, 1}, {0, 2}, {1, 0}, {3, 3}});
    TdataList list;
    list.Add(MakeSpecimen({{0, 0}, {1, 0}, {2, 1}, {0, 2}, {1, 0}, {3, 3}}));
    WarningCapture warnings;
    Warps w;
    // W and be are filled beforehand so that the checks below can tell a matrix released by the
    // failing run from one that was never set.
    w.W = std::make_unique<Tmatrix>("old", Tkind::Rectangular, 1, 1);
    w.be = std::make_unique<TVect>(2);
    EXPECT_FALSE(w.run(list, *C, 3));
    EXPECT_EQ(warnings.messages,
              std::vector<std::string>{"Landmarks 2 and 5 are identical in position."});
    EXPECT_EQ(w.W, nullptr);
    EXPECT_EQ(w.L, nullptr);
    EXPECT_EQ(w.Li, nullptr);
    EXPECT_EQ(w.E, nullptr);
    EXPECT_NE(w.be, nullptr); // the bending energies are kept
}

TEST(UniformComponent, BooksteinEstimate) {
    // A unit-size reference in principal axes: the two fields are orthonormal.
    auto C = MakeSpecimen({{0, 0}, {3, 0.5}, {3.5, 2}, {0.2, 1.6}, {1.5, 2.5}});
    std::unique_ptr<Tmatrix> V;
    AlignToPCA(*C, false, V);
    C->Centroids();
    TdataList list;
    // The zeros only give the specimen five landmarks. Copy then replaces them with the reference,
    // so the first row of uniform scores has to be zero.
    list.Add(MakeSpecimen({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    list[0].Copy(*C);
    list.Add(MakeSpecimen({{0, 0}, {3, 0.6}, {3.4, 2}, {0.2, 1.5}, {1.6, 2.5}}));
    list[1].Normalize();
    Warps w;
    ReportLines rep;
    ASSERT_TRUE(w.run(list, *C, 2));
    EXPECT_EQ(w.U->comment(), "uni coeffs");
    double n1 = 0, n2 = 0, dot = 0;
    // Five landmarks with two coordinates each give the 10 rows of a uniform vector.
    for (int r = 1; r <= 10; ++r) {
        n1 += w.U->Getij(r, 1) * w.U->Getij(r, 1);
        n2 += w.U->Getij(r, 2) * w.U->Getij(r, 2);
        dot += w.U->Getij(r, 1) * w.U->Getij(r, 2);
    }
    EXPECT_NEAR(n1, 1.0, 1e-12);
    EXPECT_NEAR(n2, 1.0, 1e-12);
    EXPECT_NEAR(dot, 0.0, 1e-12);
    // Five landmarks have two warps, which fill columns 1 to 4, so columns 5 and 6 are UniX and
    // UniY.
    EXPECT_NEAR(w.W->Getij(1, 5), 0.0, 1e-15);
    EXPECT_NEAR(w.W->Getij(1, 6), 0.0, 1e-15);
    EXPECT_NE(w.W->Getij(2, 5), 0.0);
    EXPECT_EQ(w.E->nCols(), 5);

    // The same fields as BuildUniformVectors.
    std::unique_ptr<Tmatrix> uvec;
    // Comparing entry by entry fixes the sign and order of the two columns too, not just the plane
    // they span.
    BuildUniformVectors(*C, uvec);
    EXPECT_EQ(uvec->comment(), "Uvec");
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_NEAR(uvec->Getij(r, c), w.U->Getij(r, c), 1e-12);
}

TEST(UniformComponent, FlatReferenceIsAnErrorNotNaN) {
    // The landmarks all have y = 0, so the reference has no extent along that axis and a division
    // by its spread would not be finite.
    auto C = MakeSpecimen({{-1, 0}, {0, 0}, {1, 0}, {2, 0}});
    TdataList list;
    list.Add(MakeSpecimen({{-1, 0.1}, {0, 0}, {1, 0}, {2, 0}}));
    Tmatrix W("W", Tkind::Rectangular, 1, 4);
    std::unique_ptr<Tmatrix> E, U;
    // The direct call lets the exception itself be checked. PartialWarps, in the
    // identical-landmarks test, answers with false and a warning instead.
    EXPECT_THROW(UniformComponent(2, {}, list, *C, E, W, U), ElmkException);
    std::unique_ptr<Tmatrix> uvec;
    // For the same flat reference BuildUniformVectors must return, with finite values in all 4 x 2
    // = 8 rows.
    BuildUniformVectors(*C, uvec);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_TRUE(std::isfinite(uvec->Getij(r, c)));
}

TEST(UniformComponent, RegressionWithOneSpecimenHasNoSecondScore) {
    const Pts base = {{0, 0}, {2, 0.2}, {2.2, 1.9}, {0.1, 2}, {1, 3}};
    auto C = MakeSpecimen(base);
    C->Normalize();
    auto list = normalized({{{0, 0.1}, {2.1, 0.2}, {2, 2.1}, {0, 1.8}, {1.2, 3}}});
    Warps w;
    ASSERT_TRUE(w.run(*list, *C, 4));
    EXPECT_NE(w.W->Getij(1, 5), 0.0);
    // One specimen gives a matrix of a single row, whose rank is at most 1. The SVD therefore has
    // one non-zero dimension and the second score vanishes.
    EXPECT_NEAR(w.W->Getij(1, 6), 0.0, 1e-12);
    EXPECT_EQ(w.E->nCols(), 5);
}
