#include "plot/layout/View3d.h"
#include "plot/layout/Scene3d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using ::testing::ElementsAre;

namespace {

const double kHalf = std::sqrt(0.5);

void ExpectVec(const TVec3& got, const TVec3& want, const std::string& what) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-12) << what << " component " << k;
}

void ExpectRotation(const TMat3& got, const TMat3& want, const std::string& what) {
    for (size_t i = 0; i < 3; ++i)
        ExpectVec(got[i], want[i], what + " row " + std::to_string(i));
}

// The largest departure of r r' from the identity, and of det r from 1.
double Departure(const TMat3& r) {
    double worst = std::fabs(Dot(Cross(r[0], r[1]), r[2]) - 1);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            worst = std::max(worst, std::fabs(Dot(r[i], r[j]) - (i == j ? 1 : 0)));
    return worst;
}

} // namespace

TEST(View3d, AzimuthAndElevationTurnTheAxesWhereExpected) {
    const struct {
        double az, el;
        TVec3 x, y, z; // where the data axes go in view space
    } cases[] = {
        {0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {90, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, // the front turns to the right
        {180, 0, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {45, 0, {kHalf, 0, -kHalf}, {0, 1, 0}, {kHalf, 0, kHalf}},
        {0, 90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // seen from above: the top faces the viewer
        {90, 90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const TMat3 r = AzElRotation(c.az, c.el);
        const std::string what = std::to_string(c.az) + "/" + std::to_string(c.el);
        ExpectVec(Apply(r, {1, 0, 0}), c.x, what + " x");
        ExpectVec(Apply(r, {0, 1, 0}), c.y, what + " y");
        ExpectVec(Apply(r, {0, 0, 1}), c.z, what + " z");
    }
}

TEST(View3d, ProjectionsOfTheStandardViewsAndTheirReset) {
    const struct {
        TStandardView view;
        double x, y, depth; // of the point (1, 2, 3)
    } cases[] = {
        {TStandardView::XY, 1, 2, -3}, // seen from +z: z = 3 is 3 nearer than the origin
        {TStandardView::XZ, 1, 3, 2},  // seen from -y
        {TStandardView::YZ, 2, 3, -1}, // seen from +x
    };
    TView3d view;
    for (const auto& c : cases) {
        view.setStandard(c.view);
        const TProjected p = view.project({1, 2, 3});
        EXPECT_DOUBLE_EQ(p.x, c.x) << int(c.view);
        EXPECT_DOUBLE_EQ(p.y, c.y) << int(c.view);
        EXPECT_DOUBLE_EQ(p.depth, c.depth) << int(c.view);
        EXPECT_EQ(Departure(view.rotation()), 0) << int(c.view);
    }
    view.setAzEl(90, 0); // (x, y, z) -> (z, y, -x): (2, 3, 4) at (4, 3), 2 behind the origin
    const TProjected p = view.project({2, 3, 4});
    EXPECT_NEAR(p.x, 4, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);
    EXPECT_NEAR(p.depth, 2, 1e-12);
    view.reset();
    ExpectRotation(view.rotation(), IdentityRotation(), "reset to the x-y view");
    view.setHome(StandardRotation(TStandardView::YZ));
    view.setAzEl(10, 20);
    view.reset();
    ExpectRotation(view.rotation(), StandardRotation(TStandardView::YZ), "reset to home");
}

TEST(View3d, ArcballDragsTurnByTwiceTheirArc) {
    // From the centre to sqrt(1/2) right: a 45-degree arc on the sphere, a quarter turn that
    // brings the front to the right, as azimuth 90 does; upward, the front comes up.
    ExpectRotation(ArcballRotation(0, 0, kHalf, 0), AzElRotation(90, 0), "quarter turn right");
    ExpectRotation(ArcballRotation(0, 0, 0, kHalf), AzElRotation(0, -90), "quarter turn up");
    // Points outside the disc are on its rim: a quarter of the rim is half a turn about z.
    ExpectRotation(ArcballRotation(2, 0, 0, 2), {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, "rim");
    ExpectRotation(ArcballRotation(0.3, -0.2, 0.3, -0.2), IdentityRotation(), "no move");
    // A drag turns the view after its present rotation.
    TView3d view;
    view.setAzEl(90, 0);
    view.drag(0, 0, 0, kHalf);
    ExpectRotation(view.rotation(), AzElRotation(90, -90), "drag after azimuth");
}

TEST(View3d, ManyDragsKeepTheRotationOrthonormal) {
    TView3d view;
    unsigned s = 12345;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return double((s >> 8) % 2001) / 1000 - 1; // in [-1, 1]
    };
    for (int i = 0; i < 100000; ++i)
        view.drag(next(), next(), next(), next());
    EXPECT_LT(Departure(view.rotation()), 1e-14);
}

TEST(View3d, TheDefaultViewLooksAlongTheSmallestPrincipalAxis) {
    // Points spread along u (most) and v in the plane through (5, 5, 5) with normal
    // (1, 1, 1)/sqrt(3); u and v oriented so that their largest components are positive.
    const double r6 = std::sqrt(6.0);
    const TVec3 u{kHalf, -kHalf, 0}, v{-1 / r6, -1 / r6, 2 / r6};
    std::vector<TVec3> flat;
    for (auto [a, b] : {std::pair{-3.0, 0.0}, {3.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}})
        flat.push_back({5 + a * u[0] + b * v[0], 5 + a * u[1] + b * v[1], 5 + a * u[2] + b * v[2]});
    const TMat3 r = PrincipalViewRotation(flat);
    ExpectVec(r[0], u, "across");
    ExpectVec(r[1], v, "up");
    const double n = 1 / std::sqrt(3.0);
    ExpectVec(r[2], {-n, -n, -n}, "line of sight"); // u x v
    // Spread along x, less along y, none along z: the x-y view.
    const std::vector<TVec3> inXY = {{-4, 0, 1}, {4, 0, 1}, {0, -1, 1}, {0, 1, 1}};
    ExpectRotation(PrincipalViewRotation(inXY), IdentityRotation(), "x-y plane");
    ExpectRotation(PrincipalViewRotation({{1, 2, 3}, {1, 2, 3}}), IdentityRotation(), "one point");
}

TEST(Scene3d, DepthOrderAndDepthCues) {
    const std::vector<double> depths = {1, 3, 2, 3, -1};
    EXPECT_THAT(DepthOrder(depths), ElementsAre(1, 3, 2, 0, 4)); // ties keep their order
    const TDepthRange range = DepthRange(depths);
    EXPECT_EQ(range.nearest, -1);
    EXPECT_EQ(range.farthest, 3);
    EXPECT_EQ(DepthCue(-1, range), 1);
    EXPECT_EQ(DepthCue(3, range), 0);
    EXPECT_EQ(DepthCue(2, range), 0.25);
    EXPECT_EQ(DepthCue(7, range), 0);
    EXPECT_EQ(DepthCue(5, DepthRange({5, 5})), 1);
}

TEST(Scene3d, LambertIntensityOfFlatTriangles) {
    const double c60 = 0.5, s60 = std::sqrt(0.75);
    const struct {
        const char* name;
        TVec3 a, b, c, light;
        double intensity;
    } cases[] = {
        {"facing the light", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
        {"wound the other way", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1},
        {"tilted 60 degrees", {0, 0, 0}, {1, 0, 0}, {0, c60, s60}, {0, 0, 2}, 0.5},
        {"edge on", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0},
        {"without area", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}, 0},
        {"null light", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LambertIntensity(c.a, c.b, c.c, c.light), c.intensity, 1e-12) << c.name;
}

TEST(Scene3d, FitPutsTheWholePictureInsideTheMargins) {
    // A 4 x 2 box in 100 x 100 pixels with 10-pixel margins: 20 pixels a unit, centred.
    const TViewFit fit = FitView({{-2, -1, 0}, {2, 1, 0}}, 100, 100, 10);
    EXPECT_DOUBLE_EQ(fit.scale, 20);
    EXPECT_DOUBLE_EQ(fit.pixel({2, 1, 0}).x, 90);
    EXPECT_DOUBLE_EQ(fit.pixel({2, 1, 0}).y, 30);
    EXPECT_DOUBLE_EQ(fit.pixel({-2, -1, 0}).x, 10);
    EXPECT_DOUBLE_EQ(fit.pixel({-2, -1, 0}).y, 70);
    const struct {
        std::vector<TProjected> points;
        double w, h, margin;
        bool fills; // reaches the margins on one axis at least
    } cases[] = {
        {{{-2, -1, 0}, {2, 1, 0}}, 100, 100, 10, true},
        {{{3, 7, 0}, {3.5, 9, 1}, {2, 8, 5}}, 640, 100, 5, true}, // tall box, wide canvas
        {{{-50, 0, 0}, {-40, 0.1, 0}}, 50, 400, 12, true},        // wide box, tall canvas
        {{{1, 1, 0}, {1, 5, 0}}, 300, 200, 20, true},             // a vertical line
        {{{-1, 2, 0}, {4, 2, 0}}, 300, 200, 20, true},            // a horizontal line
        {{{3, 3, 0}}, 300, 200, 20, false},                       // one point
        {{{0, 0, 0}, {1, 1, 0}}, 30, 30, 20, false},              // no room inside the margins
    };
    for (const auto& c : cases) {
        const TViewFit f = FitView(c.points, c.w, c.h, c.margin);
        double x0 = c.w, x1 = 0, y0 = c.h, y1 = 0;
        for (const TProjected& p : c.points) {
            const Tcoords q = f.pixel(p);
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // Inside the margins, or at the centre when there is no room between them.
        const double left = std::min(c.margin, c.w / 2), top = std::min(c.margin, c.h / 2);
        EXPECT_GE(x0, left - 1e-9) << c.w << "x" << c.h;
        EXPECT_LE(x1, c.w - left + 1e-9) << c.w << "x" << c.h;
        EXPECT_GE(y0, top - 1e-9) << c.w << "x" << c.h;
        EXPECT_LE(y1, c.h - top + 1e-9) << c.w << "x" << c.h;
        const bool fillsX =
            std::fabs(x0 - c.margin) < 1e-9 && std::fabs(x1 - (c.w - c.margin)) < 1e-9;
        const bool fillsY =
            std::fabs(y0 - c.margin) < 1e-9 && std::fabs(y1 - (c.h - c.margin)) < 1e-9;
        EXPECT_EQ(fillsX || fillsY, c.fills) << c.w << "x" << c.h;
        // The box is centred.
        EXPECT_NEAR(x0 + x1, c.w, 1e-9);
        EXPECT_NEAR(y0 + y1, c.h, 1e-9);
    }
}
