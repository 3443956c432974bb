/*
 * Checks the planar superimposition from single steps up to whole runs: the fit of one
 * configuration to another, the alignment to principal axes, the iterated consensus, the fit of a
 * list to a given reference, and the tangent projections. Most inputs are a kite-shaped
 * configuration and moved copies of it, for which the right answer is known exactly, with an
 * unrelated shape added where a residual is wanted. The whole runs take their settings from quiet
 * and also have their report lines checked by position, so the order of the output is part of what
 * is tested.
 */
#include "shape/Procrustes.h"
#include "ShapeHelpers.h"
#include "core/ElmkException.h"
#include "shape/Superimposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using Pts = std::vector<std::pair<double, double>>;

const Pts kKite = {{0, 0}, {4, 1}, {5, 4}, {1, 3}, {2, 6}};

// The kite turned by angle t, scaled by s and shifted by (dx, dy).
Pts moved(const Pts& p, double t, double s, double dx, double dy) {
    // The turn comes first, then the scale, then the shift. With t = pi/2, s = 2 and no shift, (4,
    // 1) turns to (-1, 4) and ends at (-2, 8).
    Pts out;
    for (auto [x, y] : p)
        out.emplace_back(dx + s * (std::cos(t) * x - std::sin(t) * y),
                         dy + s * (std::sin(t) * x + std::cos(t) * y));
    return out;
}

// The defaults stand for unit centroid size and no projection, by the codes that the method texts
// spell out.
AnalysisSettings quiet(int scale = 1, int projection = 2) {
    AnalysisSettings s;
    s.ScaleMethod = scale;
    s.ProjectionMethod = projection;
    s.ShowProgress = false;
    return s;
}

} // namespace

// The texts tie each code to its meaning, and the other tests choose their settings by these
// numbers.
TEST(Procrustes, MethodTexts) {
    EXPECT_EQ(ScalingMethodText(0), "Alignment scaling method = cos(rho)");
    EXPECT_EQ(ScalingMethodText(1), "Alignment scaling method = unit centroid size");
    EXPECT_EQ(ScalingMethodText(2), "Alignment scaling method = none");
    EXPECT_EQ(ProjectionMethodText(0), "Alignment projection method = orthogonal");
    EXPECT_EQ(ProjectionMethodText(1), "Alignment projection method = stereographic");
    EXPECT_EQ(ProjectionMethodText(2), "Alignment projection method = none");
}

TEST(LSFit, RecoversASimilarityTransform) {
    auto ref = MakeSpecimen(kKite);
    // The fit has to undo a turn of 2.5 radians, a scale of 0.3 and a shift together. The
    // reference is not normalized, so F must land at its original place and size.
    auto data = MakeSpecimen(moved(kKite, 2.5, 0.3, 40, -7));
    std::unique_ptr<Txy> F;
    LSFit(*data->xy(), *ref, F);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(F->GetXY(i).x, ref->GetXY(i).x, 1e-12);
        EXPECT_NEAR(F->GetXY(i).y, ref->GetXY(i).y, 1e-12);
    }
}

TEST(LSFit, CoincidentLandmarksAreAnErrorNotNaN) {
    auto ref = MakeSpecimen(kKite);
    // A configuration shrunk to one point has no size and no direction, so neither a scale nor a
    // rotation can be derived from it.
    auto data = MakeSpecimen({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    std::unique_ptr<Txy> F;
    EXPECT_THROW(LSFit(*data->xy(), *ref, F), ElmkException);
}

TEST(AlignToPCA, SignConventions) {
    for (bool flip : {false, true}) {
        auto c = MakeSpecimen(moved(kKite, 0.7, 2.0, 3, 1));
        auto orig = MakeSpecimen(moved(kKite, 0.7, 2.0, 3, 1));
        std::unique_ptr<Tmatrix> V;
        AlignToPCA(*c, flip, V);
        // A determinant of 1 rules out a reflection. It holds with the flip as well, because
        // negating both columns leaves a 2 x 2 determinant unchanged.
        const double det = V->Getij(1, 1) * V->Getij(2, 2) - V->Getij(1, 2) * V->Getij(2, 1);
        EXPECT_NEAR(det, 1.0, 1e-12);
        // The sign convention applies to the unflipped result. Flipping negates V, and its
        // diagonal with it.
        if (!flip) {
            EXPECT_GE(V->Getij(1, 1), 0.0);
            EXPECT_GE(V->Getij(2, 2), 0.0);
        }
        // The sums are taken about the origin. They serve as spreads because the means are checked
        // to be zero as well.
        double sxx = 0, syy = 0, sxy = 0, mx = 0, my = 0;
        for (int i = 1; i <= 5; ++i) {
            const Tcoords p = c->GetXY(i);
            sxx += p.x * p.x;
            syy += p.y * p.y;
            sxy += p.x * p.y;
            mx += p.x;
            my += p.y;
        }
        EXPECT_NEAR(sxx + syy, 1.0, 1e-12);
        EXPECT_GE(sxx, syy);
        EXPECT_NEAR(sxy, 0.0, 1e-12);
        EXPECT_NEAR(mx, 0.0, 1e-12);
        EXPECT_NEAR(my, 0.0, 1e-12);
        // Centred unit-size coordinates times V give the result.
        orig->Normalize();
        for (int i = 1; i <= 5; ++i) {
            const Tcoords o = orig->GetXY(i);
            // Coordinates are row vectors multiplied by V from the right, so the new x uses the
            // first column of V.
            EXPECT_NEAR(o.x * V->Getij(1, 1) + o.y * V->Getij(2, 1), c->GetXY(i).x, 1e-12);
            EXPECT_NEAR(o.x * V->Getij(1, 2) + o.y * V->Getij(2, 2), c->GetXY(i).y, 1e-12);
        }
    }
}

// The kite and its mirror image in every orientation: the first coordinate of the alignment is
// the projection on the major axis of the centred configuration (a closed-form 2 x 2 eigenvector,
// taken pointing right), and Flip 180 negates every coordinate, whatever the decomposition
// returned.
TEST(AlignToPCA, FirstAxisPointsRightAndFlip180TurnsEveryOrientationHalfWay) {
    Pts mirror;
    for (auto [x, y] : kKite)
        mirror.emplace_back(-x, y);
    for (const Pts& shape : {kKite, mirror})
        for (double t = 0.0; t < 6.28; t += 0.25) {
            const Pts pts = moved(shape, t, 1.5, 2, -1);
            auto a = MakeSpecimen(pts);
            auto b = MakeSpecimen(pts);
            std::unique_ptr<Tmatrix> Va, Vb;
            AlignToPCA(*a, false, Va);
            AlignToPCA(*b, true, Vb);
            double mx = 0, my = 0;
            for (auto [x, y] : pts) {
                mx += x / 5;
                my += y / 5;
            }
            double sxx = 0, syy = 0, sxy = 0;
            for (auto [x, y] : pts) {
                sxx += (x - mx) * (x - mx);
                syy += (y - my) * (y - my);
                sxy += (x - mx) * (y - my);
            }
            // The half-angle formula gives the direction of largest spread without a matrix
            // decomposition. If sxx equals syy and sxy is positive, atan2 returns pi/2 and the
            // axis lies at 45 degrees.
            const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
            double ex = std::cos(angle), ey = std::sin(angle);
            if (ex < 0) {
                ex = -ex;
                ey = -ey;
            }
            // This is the centroid size of the configuration. Dividing by it brings the expected
            // projection to the unit size of the aligned result.
            const double size = std::sqrt(sxx + syy);
            for (int i = 1; i <= 5; ++i) {
                const auto [x, y] = pts[i - 1];
                EXPECT_NEAR(a->GetXY(i).x, ((x - mx) * ex + (y - my) * ey) / size, 1e-12) << t;
                // The comparison is exact because the half turn has to be a plain change of sign,
                // which adds no rounding.
                EXPECT_EQ(b->GetXY(i).x, -a->GetXY(i).x) << t;
                EXPECT_EQ(b->GetXY(i).y, -a->GetXY(i).y) << t;
            }
            EXPECT_NEAR(Vb->Getij(1, 1), -Va->Getij(1, 1), 1e-15);
            EXPECT_NEAR(Vb->Getij(2, 1), -Va->Getij(2, 1), 1e-15);
        }
}

namespace {

// Owns all the results of one run, so that a plain and a flipped run can be held side by side.
struct Superimposed {
    std::unique_ptr<TSpecimen> target;
    std::unique_ptr<TdataList> aligned;
    std::unique_ptr<Tmatrix> rotation;
};

// The data are built anew on each call, so a run cannot affect the next one. The third shape is
// not a kite, which keeps the fits from being perfect and gives the orthogonal projection
// something to change.
Superimposed superimpose(bool toReference, bool pca, bool flip) {
    const std::vector<Pts> shapes = {moved(kKite, 2.0, 1, 0, 0),
                                     moved(kKite, 0.4, 3, 1, 1),
                                     {{0, 0}, {4, 0}, {5, 5}, {0, 3}, {3, 7}}};
    auto data = MakeList(shapes);
    AnalysisSettings s = quiet(1, 0);
    s.PCAAlign = pca;
    s.Flip180 = flip;
    Superimposed r;
    TConsensusExtent ext{};
    if (toReference) {
        // The reference is handed in and lsfit2 changes it in place, whereas GPAConsensus creates
        // its target itself. Either way target ends up as the configuration the specimens were
        // fitted to.
        r.target = MakeSpecimen(moved(kKite, 1.0, 5.0, 10, 10));
        EXPECT_TRUE(lsfit2({}, *r.target, *data, r.aligned, ext, s, r.rotation));
    } else {
        EXPECT_TRUE(GPAConsensus({}, r.target, *data, r.aligned, ext, s, r.rotation));
    }
    return r;
}

// A turn by 180 degrees takes (x, y) to (-x, -y), so no angle has to be computed.
void expectTurned(const TSpecimen& turned, const TSpecimen& plain) {
    for (int i = 1; i <= plain.nLM(); ++i) {
        EXPECT_NEAR(turned.GetXY(i).x, -plain.GetXY(i).x, 1e-12) << i;
        EXPECT_NEAR(turned.GetXY(i).y, -plain.GetXY(i).y, 1e-12) << i;
    }
}

} // namespace

// With Flip 180 the target and every aligned specimen are the result without it turned by 180
// degrees, with and without the principal-axes alignment, by GPA and onto a reference.
TEST(Superimposition, Flip180TurnsTheTargetAndEverySpecimenHalfWay) {
    for (bool toReference : {false, true})
        for (bool pca : {false, true}) {
            SCOPED_TRACE(std::string(toReference ? "reference" : "GPA") + (pca ? " pca" : ""));
            const Superimposed plain = superimpose(toReference, pca, false);
            const Superimposed flipped = superimpose(toReference, pca, true);
            expectTurned(*flipped.target, *plain.target);
            ASSERT_EQ(flipped.aligned->Count(), 3);
            for (int k = 0; k < 3; ++k)
                expectTurned((*flipped.aligned)[k], (*plain.aligned)[k]);
            if (!toReference) continue;
            // the rotation from the frame of the reference as read turns with the result
            ASSERT_NE(flipped.rotation, nullptr);
            // Without principal axes the half turn is the whole rotation: -1 on the diagonal and 0
            // elsewhere. The plain rotation is read only in the other case, so it may be null
            // here.
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j)
                    EXPECT_EQ(flipped.rotation->Getij(i, j),
                              pca ? -plain.rotation->Getij(i, j) : (i == j ? -1.0 : 0.0));
        }
}

TEST(GPAConsensus, IdenticalSpecimensStopAfterOnePass) {
    auto data = MakeList({kKite, kKite, kKite});
    auto first = MakeSpecimen(kKite);
    first->Normalize();
    ReportLines rep;
    std::unique_ptr<TSpecimen> ref;
    std::unique_ptr<TdataList> aligned;
    std::unique_ptr<Tmatrix> rot;
    TConsensusExtent ext{};
    ASSERT_TRUE(GPAConsensus(rep.sink(), ref, *data, aligned, ext, quiet(), rot));
    ASSERT_GE(rep.lines.size(), 4u);
    EXPECT_EQ(rep.lines[0], "@H.....GPA iterations .....");
    EXPECT_EQ(rep.lines[1], " iter     change");
    // Identical specimens already equal the starting consensus, so the first pass changes nothing
    // and the iteration ends there.
    EXPECT_EQ(rep.lines[2], "    1 0.00000000");
    EXPECT_EQ(rep.lines[3], " ");
    EXPECT_EQ(rep.lines[4], "Consensus configuration:");
    EXPECT_EQ(rep.lines[5], " ");
    EXPECT_EQ(rep.lines.size(), 6u + 1u + 5u); // the print: "---" and one line per landmark
    EXPECT_EQ(ref->ID(), "Consensus configuration");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(ref->GetXY(i).x, first->GetXY(i).x, 1e-12);
        EXPECT_NEAR(ref->GetXY(i).y, first->GetXY(i).y, 1e-12);
    }
    // With neither principal axes nor a half turn requested there is no rotation to return.
    EXPECT_EQ(rot, nullptr);
    ASSERT_EQ(aligned->Count(), 3);
    // A specimen without an identifier is named by its position, counted from 1. The lsfit2 test
    // shows that an existing identifier is kept.
    EXPECT_EQ((*aligned)[2].ID(), "Aligned 3");
    // The extent is ordered left, top, right, bottom, with y growing upwards: smallest x, largest
    // y, largest x, smallest y.
    EXPECT_DOUBLE_EQ(ext[0], ref->xMin());
    EXPECT_DOUBLE_EQ(ext[1], ref->yMax());
    EXPECT_DOUBLE_EQ(ext[2], ref->xMax());
    EXPECT_DOUBLE_EQ(ext[3], ref->yMin());
}

TEST(GPAConsensus, ScaleMethods) {
    const std::vector<Pts> shapes = {
        kKite, moved(kKite, 0.4, 3, 1, 1), {{0, 0}, {4, 0}, {5, 5}, {0, 3}, {3, 7}}};
    for (int scale : {0, 1}) {
        auto data = MakeList(shapes);
        std::unique_ptr<TSpecimen> ref;
        std::unique_ptr<TdataList> aligned;
        std::unique_ptr<Tmatrix> rot;
        TConsensusExtent ext{};
        ASSERT_TRUE(GPAConsensus({}, ref, *data, aligned, ext, quiet(scale), rot));
        // The third specimen is the one that is not a kite, so its distance from the consensus is
        // not zero and cos(rho) falls below 1.
        const TSpecimen& odd = (*aligned)[2];
        if (scale == 1) {
            EXPECT_NEAR(odd.csize(), 1.0, 1e-12);
        } else {
            // The bound 0.999 corresponds to a rho of about 0.045 radians, and 0.5 to 60 degrees,
            // so the size must show a real but moderate difference in shape.
            EXPECT_LT(odd.csize(), 0.999); // cos(rho) of a different shape
            EXPECT_GT(odd.csize(), 0.5);
        }
    }
}

TEST(GPAConsensus, SpecimenWithCoincidentLandmarksRaises) {
    auto data = MakeList({kKite, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}});
    std::unique_ptr<TSpecimen> ref;
    std::unique_ptr<TdataList> aligned;
    std::unique_ptr<Tmatrix> rot;
    TConsensusExtent ext{};
    EXPECT_THROW(GPAConsensus({}, ref, *data, aligned, ext, quiet(), rot), ElmkException);
    // The output must still be null after the exception, so a caller never receives a partly
    // computed consensus.
    EXPECT_EQ(ref, nullptr);
}

TEST(GPAConsensus, SlowDataStopAfterTheSixteenthPass) {
    // Six random hexagons (a fixed generator) that are still far from converged at pass 16.
    std::uint32_t v = 9;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which makes the sequence the same on all
        // platforms. Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0
        // up to, but not including, 1.
        v = v * 1664525u + 1013904223u;
        return double(v >> 8) / double(1u << 24);
    };
    std::vector<Pts> shapes(6);
    for (auto& sh : shapes)
        for (int i = 0; i < 6; ++i) {
            // x is drawn in its own statement because the order in which function arguments are
            // evaluated is not specified. Two calls inside emplace_back could swap x and y between
            // compilers.
            const double x = next();
            sh.emplace_back(x, next());
        }
    auto data = MakeList(shapes);
    ReportLines rep;
    std::unique_ptr<TSpecimen> ref;
    std::unique_ptr<TdataList> aligned;
    std::unique_ptr<Tmatrix> rot;
    TConsensusExtent ext{};
    ASSERT_TRUE(GPAConsensus(rep.sink(), ref, *data, aligned, ext, quiet(), rot));
    ASSERT_GT(rep.lines.size(), 19u);
    // Two heading lines come first, so pass i is reported at index i + 1 and pass 16 at index 17.
    EXPECT_EQ(rep.lines[17].substr(0, 6), "   16 ");
    // The change is still above 1e-7 and the next line is the blank after the table, so the number
    // of passes ended the iteration, not convergence.
    EXPECT_GT(std::stod(rep.lines[17].substr(6)), 1e-7);
    EXPECT_EQ(rep.lines[18], " ");
}

TEST(lsfit2, NormalizesAlignsAndFitsToTheReference) {
    // The reference is five times the kite and lies away from the origin. The comparison after the
    // run works because lsfit2 normalizes and turns this same object.
    auto ref = MakeSpecimen(moved(kKite, 1.0, 5.0, 10, 10));
    auto data = MakeList({moved(kKite, -0.3, 2.0, 1, 2), {{0, 0}, {4, 0}, {5, 5}, {0, 3}, {3, 7}}});
    (*data)[0].setID("first");
    AnalysisSettings s = quiet(1, 0);
    s.PCAAlign = true;
    ReportLines rep;
    std::unique_ptr<TdataList> aligned;
    std::unique_ptr<Tmatrix> rot;
    TConsensusExtent ext{};
    ASSERT_TRUE(lsfit2(rep.sink(), *ref, *data, aligned, ext, s, rot));
    EXPECT_EQ(rep.lines[0], "");
    EXPECT_EQ(rep.lines[1], "LS computations:");
    // This line comes from the PCAAlign setting and moves the lines after it down by one.
    EXPECT_EQ(rep.lines[2], "Reference aligned with its PCA axes.");
    EXPECT_EQ(rep.lines[3], " ");
    EXPECT_EQ(rep.lines[4], "Normalized reference configuration:");
    EXPECT_EQ((*aligned)[0].ID(), "first");
    EXPECT_EQ((*aligned)[1].ID(), "Aligned 2");
    // The same shape fits exactly, and projecting the target onto itself changes nothing.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR((*aligned)[0].GetXY(i).x, ref->GetXY(i).x, 1e-12);
        EXPECT_NEAR((*aligned)[0].GetXY(i).y, ref->GetXY(i).y, 1e-12);
    }
    ASSERT_NE(rot, nullptr);
    // The first axis follows the sign rule of AlignToPCA, pointing right when no half turn is
    // requested.
    EXPECT_GE(rot->Getij(1, 1), 0.0);
}

TEST(Projections, TargetItselfIsUnchanged) {
    auto target = MakeSpecimen(kKite);
    target->Normalize();
    TdataList list;
    list.Add(MakeSpecimen(kKite));
    list[0].Normalize();
    // Both projections work in place on the same list, one after the other. The target is the
    // point of tangency and must stay fixed under each, so the final coordinates can be compared
    // once for both.
    ProjectOrthogonal(list, *target);
    ProjectStereographic(list, *target);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(list[0].GetXY(i).x, target->GetXY(i).x, 1e-15);
        EXPECT_NEAR(list[0].GetXY(i).y, target->GetXY(i).y, 1e-15);
    }
}
