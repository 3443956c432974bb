/*
 * Fits point configurations onto each other by translation, rotation and scaling, and builds a
 * Procrustes mean and its sum of squares on those fits. Two-dimensional fits are solved here in
 * closed form, three-dimensional ones by ProcrustesFitK, and both end as a TSimilarity that
 * apply() carries out. The mean and the sum of squares first bring every shape to centroid zero
 * and unit size, then fit and normalize again.
 */
#include "shape/ConfigFit.h"

#include "core/ElmkException.h"
#include "shape/ProcrustesK.h"

#include <cmath>
#include <string>

namespace {
void CheckDimensions(int k) {
    if (k != 2 && k != 3)
        throw ElmkException("Configurations have two or three dimensions, not " +
                            std::to_string(k));
}

TSimilarity SolidSimilarity(const std::vector<double>& Y, const std::vector<double>& X, int p) {
    const TProcrustesFitK f = ProcrustesFitK(Y, X, p, 3);
    TSimilarity t;
    t.k = 3;
    t.from = f.from;
    t.to = f.to;
    t.linear = f.rotation;
    // The scale is folded into the rotation, so apply() needs only one matrix product.
    for (double& v : t.linear)
        v *= f.scale;
    return t;
}

std::vector<double> Centroid(const double* Y, int p, int k) {
    std::vector<double> c(size_t(k), 0.0);
    for (int i = 0; i < p; ++i)
        for (int d = 0; d < k; ++d)
            c[size_t(d)] += Y[i * k + d] / p;
    return c;
}

// Centred, unit size.
std::vector<double> Normalized(const double* Y, int p, int k) {
    const std::vector<double> c = Centroid(Y, p, k);
    std::vector<double> out(size_t(p * k));
    double s = 0;
    for (int i = 0; i < p; ++i)
        for (int d = 0; d < k; ++d) {
            out[size_t(i * k + d)] = Y[i * k + d] - c[size_t(d)];
            s += out[size_t(i * k + d)] * out[size_t(i * k + d)];
        }
    // Written as a negation so that a NaN sum is refused along with zero, before the division
    // below.
    if (!(s > 0)) throw ElmkException("All the points of a configuration coincide");
    s = std::sqrt(s);
    for (double& v : out)
        v /= s;
    return out;
}
} // namespace

TSimilarity SimilarityOnto(const std::vector<double>& Y, const std::vector<double>& X, int p,
                           int k) {
    CheckDimensions(k);
    if (k == 3) return SolidSimilarity(Y, X, p);
    TSimilarity t;
    t.from = Centroid(Y.data(), p, k);
    t.to = Centroid(X.data(), p, k);
    // S is the squared size of centred Y; a and b collect the dot and cross products with centred
    // X. For Y (1,0), (-1,0) and X (0,2), (0,-2), S = 2, a = 0 and b = 4, so a/S = 0 and b/S = 2:
    // a quarter turn at double size, taking (1,0) to (0,2).
    double S = 0, a = 0, b = 0;
    for (int i = 0; i < p; ++i) {
        const double yx = Y[size_t(2 * i)] - t.from[0], yy = Y[size_t(2 * i + 1)] - t.from[1];
        const double xx = X[size_t(2 * i)] - t.to[0], xy = X[size_t(2 * i + 1)] - t.to[1];
        S += yx * yx + yy * yy;
        a += xx * yx + xy * yy;
        b += xy * yx - xx * yy;
    }
    if (!(S > 0)) throw ElmkException("All the points of a configuration coincide");
    t.a = a / S;
    t.b = b / S;
    return t;
}

std::vector<double> TSimilarity::apply(const std::vector<double>& points) const {
    std::vector<double> F(points.size());
    if (k == 3) {
        // Points are row vectors: input axis d picks the row of the matrix and output axis e the
        // column. An incomplete last triple would stay zero.
        for (size_t i = 0; i + 2 < points.size(); i += 3)
            for (size_t e = 0; e < 3; ++e) {
                F[i + e] = to[e];
                for (size_t d = 0; d < 3; ++d)
                    F[i + e] += (points[i + d] - from[d]) * linear[d * 3 + e];
            }
        return F;
    }
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const double yx = points[i] - from[0], yy = points[i + 1] - from[1];
        F[i] = to[0] + a * yx - b * yy;
        F[i + 1] = to[1] + b * yx + a * yy;
    }
    return F;
}

std::vector<double> FitOnto(const std::vector<double>& Y, const std::vector<double>& X, int p,
                            int k) {
    return SimilarityOnto(Y, X, p, k).apply(Y);
}

double SquaredDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    // The length of a sets the loop, so b must be at least as long.
    for (size_t v = 0; v < a.size(); ++v)
        s += (a[v] - b[v]) * (a[v] - b[v]);
    return s;
}

std::vector<double> ProcrustesMean(const std::vector<double>& rows, int n, int p, int k,
                                   double tolerance, int maxPasses) {
    CheckDimensions(k);
    const size_t w = size_t(p * k);
    std::vector<std::vector<double>> shapes;
    for (int r = 0; r < n; ++r)
        shapes.push_back(Normalized(rows.data() + size_t(r) * w, p, k));
    // The first shape starts the iteration and fixes the orientation, so n must be at least 1;
    // with maxPasses below 1 it is returned as it is.
    std::vector<double> mean = shapes.front();
    for (int pass = 1; pass <= maxPasses; ++pass) {
        std::vector<double> sum(w, 0.0);
        for (const std::vector<double>& s : shapes) {
            // The least-squares fit also changes the size, so each shape is brought back to unit
            // size to weigh equally in the sum.
            const std::vector<double> f = Normalized(FitOnto(s, mean, p, k).data(), p, k);
            for (size_t v = 0; v < w; ++v)
                sum[v] += f[v];
        }
        std::vector<double> next = Normalized(sum.data(), p, k);
        // The change is a squared distance: a tolerance of 1e-6 stops once the mean moves by less
        // than 0.001.
        const double change = SquaredDifference(next, mean);
        mean = std::move(next);
        if (change < tolerance) break;
    }
    return mean;
}

double ProcrustesSumOfSquares(const std::vector<double>& rows, int n, int p, int k,
                              const std::vector<double>& consensus) {
    CheckDimensions(k);
    const size_t w = size_t(p * k);
    std::vector<std::vector<double>> aligned;
    std::vector<double> mean(w, 0.0);
    for (int r = 0; r < n; ++r) {
        const std::vector<double> s = Normalized(rows.data() + size_t(r) * w, p, k);
        // The consensus only orients the shapes; the squares are taken about the mean of the
        // aligned shapes, which is not rescaled.
        aligned.push_back(Normalized(FitOnto(s, consensus, p, k).data(), p, k));
        for (size_t v = 0; v < w; ++v)
            mean[v] += aligned.back()[v] / n;
    }
    double ss = 0;
    for (const std::vector<double>& a : aligned)
        ss += SquaredDifference(a, mean);
    return ss;
}
