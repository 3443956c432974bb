/*
 * Tests the Procrustes routines that take two or three dimensions and hold configurations as flat
 * vectors, landmark after landmark. In the plane they are compared with GPAConsensus on the same
 * data. In space there is no second implementation to compare with, so the results are checked by
 * their properties: known transforms are recovered, inner products and handedness are kept, and
 * small extra turns bring no improvement. The helpers supply these properties, and Gram and
 * Handedness complement each other because inner products alone cannot show a reflection.
 */
#include "shape/ProcrustesK.h"
#include "ShapeHelpers.h"
#include "ShapeKHelpers.h"
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "shape/GeneralizedProcrustesK.h"
#include "shape/Superimposition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expands along the first row of a row-major 3 x 3 matrix. For an orthogonal matrix, 1 means a
// rotation and -1 a reflection.
double Det3(const std::vector<double>& R) {
    return R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) +
           R[2] * (R[3] * R[7] - R[4] * R[6]);
}

// The squared distance from C of A turned by +-angle about each axis is not smaller than A's:
// A is at the best rotation onto C.
void ExpectBestRotation(const std::vector<double>& A, const std::vector<double>& C) {
    // Both configurations must be centred on the origin, because the trial turns below go about
    // the origin with no shift. The check is local: it tries turns of 0.001 radians and does not
    // search for a distant better fit.
    const double d0 = SquaredDistance(A, C);
    for (int axis = 0; axis < 3; ++axis)
        for (double angle : {-1e-3, 1e-3}) {
            // The comparisons become the axis vector, for example (0, 1, 0) when axis is 1.
            const std::vector<double> R = AxisRotation(axis == 0, axis == 1, axis == 2, angle);
            EXPECT_GE(SquaredDistance(Moved(A, R, 1.0, {0, 0, 0}, 3), C), d0) << axis;
        }
}

// Inner products of the centred landmarks (p x p): the same for any rotation or reflection.
std::vector<double> Gram(const std::vector<double>& X, int p, int k) {
    // Subtracting the centroid removes any shift, but scale still counts: doubling X multiplies
    // each product by 4. Compare configurations of equal size.
    std::vector<double> c(size_t(k), 0.0), G(size_t(p * p), 0.0);
    for (int i = 0; i < p; ++i)
        for (int d = 0; d < k; ++d)
            c[size_t(d)] += X[size_t(i * k + d)] / p;
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            for (int d = 0; d < k; ++d)
                G[size_t(i * p + j)] +=
                    (X[size_t(i * k + d)] - c[size_t(d)]) * (X[size_t(j * k + d)] - c[size_t(d)]);
    return G;
}

// The signed volume spanned by landmarks 2, 3 and 4 from landmark 1: its sign is the handedness.
double Handedness(const std::vector<double>& X) {
    // Row r is the edge from landmark 1 to landmark r + 2, so r = 0 reads values 3 to 5. The four
    // landmarks must not lie in one plane, or the volume is zero and has no sign.
    std::vector<double> e(9);
    for (int r = 0; r < 3; ++r)
        for (int d = 0; d < 3; ++d)
            e[size_t(r * 3 + d)] = X[size_t((r + 1) * 3 + d)] - X[size_t(d)];
    return Det3(e);
}

} // namespace

TEST(ProcrustesK, PlanarResultsEqualTheTwoDimensionalSuperimposition) {
    struct Case {
        int scale, projection;
        bool pca, flip;
    };
    // Four cases cover the scaling codes 0 to 2, the projection codes 0 to 2 and the four
    // combinations of principal axes and half turn, without running the full product.
    for (const Case c : {Case{1, 0, false, false}, Case{0, 2, true, false}, Case{1, 1, true, true},
                         Case{2, 0, false, true}}) {
        std::unique_ptr<TdataList> data = ReadSimpleLmk(ApesPath());
        if (!data) GTEST_SKIP() << "apes data not found at " << ApesPath();
        // The rows are taken before GPAConsensus sees the list, so both computations start from
        // the coordinates as they were read.
        const std::vector<double> rows = PlanarRows(*data);
        const int n = data->Count(), p = (*data)[0].nLM();

        AnalysisSettings s;
        s.ScaleMethod = c.scale;
        s.ProjectionMethod = c.projection;
        s.PCAAlign = c.pca;
        s.Flip180 = c.flip;
        s.ShowProgress = false;
        std::unique_ptr<TSpecimen> ref;
        std::unique_ptr<TdataList> aligned;
        std::unique_ptr<Tmatrix> rotation;
        TConsensusExtent extent{};
        ASSERT_TRUE(GPAConsensus({}, ref, *data, aligned, extent, s, rotation));

        TGpaOptionsK o;
        o.ScaleMethod = c.scale;
        o.ProjectionMethod = c.projection;
        o.PCAAlign = c.pca;
        o.Flip180 = c.flip;
        const TGpaK g = GeneralizedProcrustesK(rows, n, p, 2, o);
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " projection " << c.projection
                                        << " pca " << c.pca << " flip " << c.flip);
        ExpectNear(g.consensus, PlanarCoords(*ref), 1e-10);
        ExpectNear(g.aligned, PlanarRows(*aligned), 1e-10);
        // An empty vector here corresponds to a null matrix there. Both must agree on whether a
        // rotation exists before the entries are compared.
        ASSERT_EQ(g.rotation.empty(), rotation == nullptr);
        for (int i = 0; rotation && i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_NEAR(g.rotation[size_t(i * 2 + j)], rotation->Getij(i + 1, j + 1), 1e-10);
    }
}

TEST(ProcrustesK, RecoversAKnownRotationScaleAndShift) {
    struct Case {
        double ax, ay, az, angle;
    };
    // The axes need not have unit length. The angles include a half turn, where the trace of the
    // rotation is at its minimum of -1, and one close to zero.
    for (const Case c : {Case{1, 2, 3, 2.5}, Case{0, 0, 1, M_PI}, Case{1, 0, 0, M_PI / 2},
                         Case{-2, 1, 0.5, 0.01}}) {
        const std::vector<double> R = AxisRotation(c.ax, c.ay, c.az, c.angle);
        // Y is the solid shrunk by 0.4, so fitting it back needs the scale 1 / 0.4 = 2.5. The
        // shift is checked through apply.
        const std::vector<double> Y = Moved(kSolid, R, 0.4, {10, -3, 7}, 3);
        const TProcrustesFitK fit = ProcrustesFitK(Y, kSolid, 7, 3);
        SCOPED_TRACE(c.angle);
        ExpectNear(fit.apply(Y), kSolid, 1e-12);
        EXPECT_NEAR(fit.scale, 2.5, 1e-12);
        for (int i = 0; i < 3; ++i) // the inverse of R, its transpose
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(fit.rotation[size_t(i * 3 + j)], R[size_t(j * 3 + i)], 1e-12);
    }
}

TEST(ProcrustesK, AMirrorImageIsTurnedNotReflected) {
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<double> mirror = kSolid;
        // Negating a single coordinate reverses the handedness. For axis 1 these are values 1, 4,
        // 7 and so on.
        for (size_t i = size_t(axis); i < mirror.size(); i += 3)
            mirror[i] = -mirror[i];
        const TProcrustesFitK fit = ProcrustesFitK(mirror, kSolid, 7, 3);
        EXPECT_NEAR(Det3(fit.rotation), 1.0, 1e-12);
        const std::vector<double> F = fit.apply(mirror);
        EXPECT_GT(SquaredDistance(F, kSolid), 1e-2); // a reflection would have fitted exactly
        // A positive product means that both volumes have the same sign, so the fit kept the
        // handedness of its input.
        EXPECT_GT(Handedness(F) * Handedness(mirror), 0.0);
        // No other proper rotation fits better.
        const std::vector<double> c = CentroidK(kSolid, 7, 3);
        // The fit brings the centroid of F onto that of the solid, so subtracting the one centroid
        // centres both, as ExpectBestRotation needs.
        std::vector<double> Fc = F, Xc = kSolid;
        for (size_t v = 0; v < Fc.size(); ++v) {
            Fc[v] -= c[v % 3];
            Xc[v] -= c[v % 3];
        }
        ExpectBestRotation(Fc, Xc);
    }
}

TEST(ProcrustesK, PrincipalAxesAndHalfTurns) {
    // The turn, the scale of 3 and the shift must drop out of the result, apart from the
    // orientation that the rotation records.
    const TPrincipalAxesK a =
        PrincipalAxesK(Moved(kSolid, AxisRotation(1, 1, 0, 1), 3, {1, 2, 3}, 3), 7, 3);
    EXPECT_NEAR(Det3(a.rotation), 1.0, 1e-12);
    // The signs of two axes are fixed by the diagonal. The determinant of 1 then leaves no choice
    // for the third.
    EXPECT_GE(a.rotation[0], 0.0);
    EXPECT_GE(a.rotation[4], 0.0);
    // The configuration is the normalized input turned, with uncorrelated, sorted axes.
    ExpectNear(Gram(a.config, 7, 3), Gram(NormalizedK(kSolid, 7, 3), 7, 3), 1e-12);
    // Sums of products of the centred coordinates: zero off the diagonal means uncorrelated axes,
    // and a falling diagonal means the largest spread comes first.
    double m[3][3] = {};
    for (int i = 0; i < 7; ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] += a.config[size_t(i * 3 + r)] * a.config[size_t(i * 3 + c)];
    EXPECT_NEAR(m[0][1], 0.0, 1e-12);
    EXPECT_NEAR(m[0][2], 0.0, 1e-12);
    EXPECT_NEAR(m[1][2], 0.0, 1e-12);
    EXPECT_GE(m[0][0], m[1][1]);
    EXPECT_GE(m[1][1], m[2][2]);

    struct Turn {
        TAxis axis;
        int k;
        std::vector<double> diagonal;
    };
    // A half turn keeps the coordinate along its axis and negates the others. In the plane the
    // axis Z points out of it, so both coordinates change sign.
    for (const Turn& t : {Turn{TAxis::X, 3, {1, -1, -1}}, Turn{TAxis::Y, 3, {-1, 1, -1}},
                          Turn{TAxis::Z, 3, {-1, -1, 1}}, Turn{TAxis::Z, 2, {-1, -1}}}) {
        const std::vector<double> H = HalfTurnK(t.axis, t.k);
        for (int i = 0; i < t.k; ++i)
            for (int j = 0; j < t.k; ++j)
                EXPECT_EQ(H[size_t(i * t.k + j)], i == j ? t.diagonal[size_t(i)] : 0.0);
    }
    // In the plane, negating y alone would be a reflection, so a half turn about X is refused.
    EXPECT_THROW(HalfTurnK(TAxis::X, 2), ElmkException);
}

TEST(GpaK, ThreeDimensionalConsensusIsTheMeanOfBestFits) {
    const int n = 6, p = 7;
    const std::vector<double> rows = Sample3d(kSolid, n, 0.3);
    TGpaOptionsK o;
    // Without a projection the aligned specimens stay pure rotations of the normalized input,
    // which the Gram check below depends on.
    o.ProjectionMethod = 2;
    // The tight tolerance brings the consensus close enough to its fixed point for the comparisons
    // at 1e-12. The assertion after the call makes sure that the tolerance was met within the 200
    // passes.
    o.tolerance = 1e-26;
    o.maxPasses = 200;
    const TGpaK g = GeneralizedProcrustesK(rows, n, p, 3, o);
    ASSERT_LT(g.changes.back(), 1e-26);
    EXPECT_TRUE(g.rotation.empty());
    // Centred, unit size, proportional to the mean of the aligned specimens.
    std::vector<double> mean(size_t(p * 3), 0.0);
    // The remainder maps a value of any specimen to its place in one configuration of 21 values:
    // value 25 belongs to the second specimen and adds to place 4.
    for (size_t v = 0; v < g.aligned.size(); ++v)
        mean[v % mean.size()] += g.aligned[v] / n;
    ExpectNear(CentroidK(g.consensus, p, 3), {0, 0, 0}, 1e-14);
    EXPECT_NEAR(SquaredDistance(g.consensus, std::vector<double>(g.consensus.size(), 0.0)), 1.0,
                1e-14);
    // The squared distance from zero is the sum of squares, so its root is the size of the mean.
    // Dividing by it makes the mean comparable with the unit-size consensus.
    const double size = std::sqrt(SquaredDistance(mean, std::vector<double>(mean.size(), 0.0)));
    for (size_t v = 0; v < mean.size(); ++v)
        EXPECT_NEAR(mean[v] / size, g.consensus[v], 1e-12);
    for (int r = 0; r < n; ++r) {
        // Specimen r takes the values from r * 21 up to, but not including, (r + 1) * 21, for
        // example 42 to 62 for r = 2.
        const std::vector<double> in(rows.begin() + r * p * 3, rows.begin() + (r + 1) * p * 3);
        const std::vector<double> A(g.aligned.begin() + r * p * 3,
                                    g.aligned.begin() + (r + 1) * p * 3);
        // A is the input normalized and turned (never reflected) to the best rotation.
        ExpectNear(Gram(A, p, 3), Gram(NormalizedK(in, p, 3), p, 3), 1e-12);
        EXPECT_GT(Handedness(A) * Handedness(in), 0.0);
        ExpectBestRotation(A, g.consensus);
    }
}

TEST(GpaK, PrincipalAxesAndHalfTurnOfTheConsensus) {
    const int n = 5, p = 7;
    const std::vector<double> rows = Sample3d(kSolid, n, 0.2);
    TGpaOptionsK o;
    o.PCAAlign = true;
    const TGpaK plain = GeneralizedProcrustesK(rows, n, p, 3, o);
    ASSERT_EQ(plain.rotation.size(), 9u);
    EXPECT_NEAR(Det3(plain.rotation), 1.0, 1e-12);
    // The same options object is used again, so the half turn is the one difference between the
    // two runs.
    o.Flip180 = true;
    o.FlipAxis = TAxis::Y;
    const TGpaK turned = GeneralizedProcrustesK(rows, n, p, 3, o);
    // About y: x and z change sign, in the consensus, the specimens and the frame's rotation.
    auto flipped = [](std::vector<double> x) {
        // Place v % 3 is the coordinate of a landmark and also the column of the row-major
        // rotation. Columns 0 and 2 of the rotation are negated, which is a half turn applied
        // after it.
        for (size_t v = 0; v < x.size(); ++v)
            if (v % 3 != 1) x[v] = -x[v];
        return x;
    };
    ExpectNear(turned.consensus, flipped(plain.consensus), 1e-14);
    ExpectNear(turned.aligned, flipped(plain.aligned), 1e-14);
    ExpectNear(turned.rotation, flipped(plain.rotation), 1e-14);
}

TEST(ProcrustesK, Errors) {
    // Two equal landmarks have centroid size zero, so no scaling can bring them to unit size.
    EXPECT_THROW_MSG(NormalizedK({1, 2, 3, 1, 2, 3}, 2, 3), ElmkException,
                     "All the landmarks of a configuration coincide");
    EXPECT_THROW_MSG(CentroidK({1, 2, 3, 4}, 1, 4), ElmkException,
                     "Configurations have two or three dimensions, not 4");
    // One specimen of 2 landmarks in 2 dimensions needs 1 * 2 * 2 = 4 values, and three are given.
    EXPECT_THROW_MSG(GeneralizedProcrustesK({1, 2, 3}, 1, 2, 2, {}), ElmkException,
                     "The configurations do not hold 2 landmarks of 2 coordinates each");
}
