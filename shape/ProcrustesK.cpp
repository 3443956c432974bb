/*
 * Superimposes landmark configurations in two or three dimensions, using row-major blocks and
 * 0-based indices. Input is checked and centred first; the singular value decomposition of a
 * cross-product then yields the rotation, and its trace the scale. ProcrustesFitK stores the
 * resulting similarity so that apply can carry other points along with the fitted ones. The
 * principal axes come from the decomposition of the normalized configuration itself, with signs
 * fixed so that equal input gives equal axes.
 */
#include "shape/ProcrustesK.h"

#include "core/ElmkException.h"
#include "numeric/RowMajorDecomp.h"

#include <cmath>
#include <string>

namespace {

// Both factors are widened before multiplying, so that large blocks do not overflow int. Row 2,
// column 1 of a three-column block is element 7.
size_t at(int i, int j, int cols) {
    return size_t(i) * size_t(cols) + size_t(j);
}

double SumOfSquares(const std::vector<double>& X) {
    double s = 0;
    for (double v : X)
        s += v * v;
    return s;
}

// Y'X of two centred p x k blocks (k x k).
std::vector<double> CrossProduct(const std::vector<double>& Y, const std::vector<double>& X, int p,
                                 int k) {
    // Y supplies the rows and X the columns. Swapping them would transpose the result and turn X
    // onto Y instead.
    std::vector<double> M(size_t(k * k), 0.0);
    for (int i = 0; i < p; ++i)
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b)
                M[at(a, b, k)] += Y[at(i, a, k)] * X[at(i, b, k)];
    return M;
}

// U diag(signs) V' of k x k factors.
std::vector<double> Product(const TSvd& s, const std::vector<double>& signs, int k) {
    std::vector<double> R(size_t(k * k), 0.0);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            for (int j = 0; j < k; ++j)
                R[at(a, b, k)] += s.u[at(a, j, k)] * signs[size_t(j)] * s.v[at(b, j, k)];
    return R;
}

// The rotation and the trace of diag(signs) S for centred blocks.
std::vector<double> RotationAndTrace(const std::vector<double>& Yc, const std::vector<double>& Xc,
                                     int p, int k, double& trace) {
    // If the plain product U V' reflects, the last sign is reversed, which costs the least trace
    // as long as SvdOf returns its singular values in decreasing order. With values 3 and 1 the
    // trace falls from 4 to 2. The trace must use the same signs as the rotation, since the scale
    // is computed from it.
    const TSvd s = SvdOf(CrossProduct(Yc, Xc, p, k), k, k);
    std::vector<double> signs(size_t(k), 1.0);
    if (DeterminantK(Product(s, signs, k), k) < 0) signs.back() = -1.0;
    trace = 0;
    for (int j = 0; j < k; ++j)
        trace += signs[size_t(j)] * s.w[size_t(j)];
    return Product(s, signs, k);
}

void NegateColumn(std::vector<double>& A, int rows, int cols, int j) {
    for (int i = 0; i < rows; ++i)
        A[at(i, j, cols)] = -A[at(i, j, cols)];
}

} // namespace

void CheckConfigurationK(const std::vector<double>& X, int p, int k) {
    if (k != 2 && k != 3)
        throw ElmkException("Configurations have two or three dimensions, not " +
                            std::to_string(k));
    // The test p < 1 comes first, so a negative p is never converted to size_t.
    if (p < 1 || X.size() != size_t(p) * size_t(k))
        throw ElmkException("A configuration does not hold " + std::to_string(p) +
                            " landmarks of " + std::to_string(k) + " coordinates");
}

std::vector<double> CentroidK(const std::vector<double>& X, int p, int k) {
    CheckConfigurationK(X, p, k);
    std::vector<double> c(size_t(k), 0.0);
    for (int d = 0; d < k; ++d) {
        for (int i = 0; i < p; ++i)
            c[size_t(d)] += X[at(i, d, k)];
        c[size_t(d)] /= p;
    }
    return c;
}

std::vector<double> CentredK(const std::vector<double>& X, int p, int k) {
    const std::vector<double> c = CentroidK(X, p, k);
    std::vector<double> out(X.size());
    for (int i = 0; i < p; ++i)
        for (int d = 0; d < k; ++d)
            out[at(i, d, k)] = X[at(i, d, k)] - c[size_t(d)];
    return out;
}

double CentroidSizeK(const std::vector<double>& X, int p, int k) {
    return std::sqrt(SumOfSquares(CentredK(X, p, k)));
}

std::vector<double> NormalizedK(const std::vector<double>& X, int p, int k) {
    std::vector<double> out = CentredK(X, p, k);
    const double size = std::sqrt(SumOfSquares(out));
    // Written as a negation so that a NaN size is refused as well as zero.
    if (!(size > 0)) throw ElmkException("All the landmarks of a configuration coincide");
    for (double& v : out)
        v /= size;
    return out;
}

// Each output coordinate needs all the input coordinates of its point, hence the separate result.
// With R = (0, 1, -1, 0) the point (1, 0) becomes (0, 1). Values beyond the last whole point come
// out as zero.
std::vector<double> RotatedK(const std::vector<double>& points, const std::vector<double>& R,
                             int k) {
    std::vector<double> out(points.size(), 0.0);
    for (size_t i = 0; i + size_t(k) <= points.size(); i += size_t(k))
        for (int b = 0; b < k; ++b)
            for (int a = 0; a < k; ++a)
                out[i + size_t(b)] += points[i + size_t(a)] * R[at(a, b, k)];
    return out;
}

// R is not checked: every k other than 2 takes the 3 x 3 expansion and reads nine elements.
double DeterminantK(const std::vector<double>& R, int k) {
    if (k == 2) return R[0] * R[3] - R[1] * R[2];
    return R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) +
           R[2] * (R[3] * R[7] - R[4] * R[6]);
}

std::vector<double> OptimalRotationK(const std::vector<double>& Y, const std::vector<double>& X,
                                     int p, int k) {
    double trace = 0;
    return RotationAndTrace(CentredK(Y, p, k), CentredK(X, p, k), p, k, trace);
}

TProcrustesFitK ProcrustesFitK(const std::vector<double>& Y, const std::vector<double>& X, int p,
                               int k) {
    CheckConfigurationK(X, p, k);
    const std::vector<double> Yc = CentredK(Y, p, k);
    const double ss = SumOfSquares(Yc);
    if (!(ss > 0)) throw ElmkException("Cannot fit a configuration whose landmarks all coincide");
    TProcrustesFitK f;
    f.k = k;
    f.from = CentroidK(Y, p, k);
    f.to = CentroidK(X, p, k);
    double trace = 0;
    f.rotation = RotationAndTrace(Yc, CentredK(X, p, k), p, k, trace);
    // The squared error is scale^2 ss - 2 scale trace plus a constant, smallest at trace / ss: a
    // trace of 6 with ss = 3 gives scale 2.
    f.scale = trace / ss;
    return f;
}

// The points need not be those that were fitted, and may be any number of them. The remainder v %
// k selects the coordinate; the shift to the origin must precede the rotation, and the shift to
// the target must follow the scaling.
std::vector<double> TProcrustesFitK::apply(const std::vector<double>& points) const {
    std::vector<double> shifted(points);
    for (size_t v = 0; v < shifted.size(); ++v)
        shifted[v] -= from[v % size_t(k)];
    std::vector<double> out = RotatedK(shifted, rotation, k);
    for (size_t v = 0; v < out.size(); ++v)
        out[v] = to[v % size_t(k)] + scale * out[v];
    return out;
}

std::vector<double> FitOntoK(const std::vector<double>& Y, const std::vector<double>& X, int p,
                             int k) {
    return ProcrustesFitK(Y, X, p, k).apply(Y);
}

TPrincipalAxesK PrincipalAxesK(const std::vector<double>& X, int p, int k) {
    TSvd s = SvdOf(NormalizedK(X, p, k), p, k);
    // Fixed signs whatever the decomposition returned: each axis but the last points along
    // its own positive direction, and the last makes the rotation proper.
    for (int j = 0; j < k; ++j) {
        // The last axis is tested after the others have their final signs, because each earlier
        // flip changes the determinant. Flipping a column in both u and v leaves their product,
        // the configuration, unchanged.
        const bool flip = j + 1 < k ? s.v[at(j, j, k)] < 0 : DeterminantK(s.v, k) < 0;
        if (!flip) continue;
        NegateColumn(s.u, p, k, j);
        NegateColumn(s.v, k, k, j);
    }
    TPrincipalAxesK a;
    a.config.resize(size_t(p * k));
    // U S equals the normalized configuration times V, so these are the coordinates along the
    // axes.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < k; ++j)
            a.config[at(i, j, k)] = s.u[at(i, j, k)] * s.w[size_t(j)];
    a.rotation = std::move(s.v);
    return a;
}

// In 2-D the index of Z is 2, which no diagonal position matches, so both elements are -1 and the
// determinant is +1. In 3-D, X gives the diagonal (1, -1, -1).
std::vector<double> HalfTurnK(TAxis axis, int k) {
    if (k == 2 && axis != TAxis::Z)
        throw ElmkException("A half turn of a two-dimensional configuration is about the axis out "
                            "of its plane (z): about x or y it would be a reflection");
    std::vector<double> R(size_t(k * k), 0.0);
    for (int d = 0; d < k; ++d)
        R[at(d, d, k)] = d == static_cast<int>(axis) ? 1.0 : -1.0;
    return R;
}
