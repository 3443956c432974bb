/*
 * Makes reproducible configurations for the k-dimensional tests and compares the results. Sample3d
 * chains the pieces: it jitters a base shape, then turns, scales and shifts it, with values that
 * depend only on the specimen's index, so each run gets the same data. Planar specimens are
 * flattened into the same row layout.
 */
#include "ShapeKHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

const std::vector<double> kSolid = {0,    0,   0,   3,   0.2, 0.1, 3.3,  2.1, 0.4, 0.2, 2.4,
                                    -0.2, 1.5, 1.1, 2.2, 1.7, 0.9, -1.8, 2.6, 3.0, 1.0};

std::vector<double> AxisRotation(double ax, double ay, double az, double angle) {
    // The axis may have any length but zero, since it is divided by its length here.
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    const double u[3] = {ax / len, ay / len, az / len};
    const double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' formula for the column-vector rotation M; points as rows turn by M'.
    std::vector<double> R(9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double m = (1 - c) * u[i] * u[j] + (i == j ? c : 0.0);
            if (i != j) {
                // k is the axis left over by i and j. For i = 0, j = 1 it is 2 and the sign is -1,
                // giving the term -s * u[2].
                const int k = 3 - i - j;
                const double sign = (j == (i + 1) % 3) ? -1.0 : 1.0;
                m += sign * s * u[k];
            }
            // Stored transposed, because Moved multiplies rows from the left. A quarter turn about
            // z puts 1 in R[1], which takes (1, 0, 0) to (0, 1, 0).
            R[size_t(j * 3 + i)] = m;
        }
    return R;
}

std::vector<double> Moved(const std::vector<double>& X, const std::vector<double>& R, double s,
                          const std::vector<double>& t, int k) {
    std::vector<double> out(X.size());
    for (size_t i = 0; i < X.size(); i += size_t(k))
        for (int b = 0; b < k; ++b) {
            double v = 0;
            for (int a = 0; a < k; ++a)
                v += X[i + size_t(a)] * R[size_t(a * k + b)];
            out[i + size_t(b)] = t[size_t(b)] + s * v;
        }
    return out;
}

std::vector<double> Jittered(const std::vector<double>& X, double amount, int seed) {
    std::vector<double> out(X);
    for (size_t v = 0; v < out.size(); ++v) {
        const double r = std::sin(12.9898 * double(v + 1) + 78.233 * double(seed)) * 43758.5453;
        // r - floor(r) lies in [0, 1) even for negative r (-0.25 gives 0.75), so the shift stays
        // within amount either way.
        out[v] += amount * (2.0 * (r - std::floor(r)) - 1.0);
    }
    return out;
}

std::vector<double> Sample3d(const std::vector<double>& X, int n, double jitter) {
    std::vector<double> rows;
    for (int r = 0; r < n; ++r) {
        // The axis cannot vanish, as its first component is at least 1. For r = 2 it is (3, 0, 2)
        // with angle 1.7, scale 1.6 and shift (2, -4, 5).
        const std::vector<double> R = AxisRotation(1 + r, 2 - r, 0.5 * r + 1, 0.7 * r + 0.3);
        const std::vector<double> y =
            Moved(Jittered(X, jitter, r), R, 1.0 + 0.3 * r, {double(r), -2.0 * r, 5.0}, 3);
        rows.insert(rows.end(), y.begin(), y.end());
    }
    return rows;
}

double SquaredDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t v = 0; v < a.size(); ++v)
        s += (a[v] - b[v]) * (a[v] - b[v]);
    return s;
}

std::vector<double> PlanarCoords(const TSpecimen& s) {
    std::vector<double> x;
    for (int i = 1; i <= s.nLM(); ++i) {
        x.push_back(s.GetXY(i).x);
        x.push_back(s.GetXY(i).y);
    }
    return x;
}

std::vector<double> PlanarRows(const TdataList& list) {
    std::vector<double> rows;
    for (const auto& s : list) {
        const std::vector<double> x = PlanarCoords(*s);
        rows.insert(rows.end(), x.begin(), x.end());
    }
    return rows;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tol) {
    // A size mismatch returns here, before the loop could index past the end of b; the calling
    // test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t v = 0; v < a.size(); ++v)
        EXPECT_NEAR(a[v], b[v], tol) << "at " << v;
}
