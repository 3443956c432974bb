/*
 * Fits and evaluates the two-dimensional thin-plate spline through an LU factorization of its
 * bordered matrix. Filling the matrix and factoring it come first; the factors then serve either
 * to form the inverse or to solve for the coefficients of x and y. Those coefficients, together
 * with the same source landmarks, map single points, and mapping eight points of a rectangle
 * yields its bounds. Matrices, index and coefficients belong to the caller and are created only
 * when the pointer is empty.
 */
#include "shape/ThinPlateSpline.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "numeric/LUDecomp.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kColinear = "Problem in computing bending energy matrix,\nco-linear landmarks?";

// True when all landmarks lie on one straight line: the matrix is then singular, though its
// elimination need not meet an exactly zero pivot.
bool colinear(const TSpecimen& s) {
    const int n = s.nLM();
    double mx = 0.0, my = 0.0;
    for (int i = 1; i <= n; ++i) {
        mx += s.GetXY(i).x;
        my += s.GetXY(i).y;
    }
    mx /= n;
    my /= n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double dx = s.GetXY(i).x - mx, dy = s.GetXY(i).y - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    const double scale = sxx + syy;
    // The left side is the determinant of the scatter matrix, and both sides grow with the fourth
    // power of length, so the size of the configuration does not matter. (0,0), (1,0), (2,0) give
    // sxx = 2 and syy = 0, hence 0 <= 4e-12: colinear.
    return sxx * syy - sxy * sxy <= 1e-12 * scale * scale;
}

// Writes every entry of the (n + 3) square, zeros included, because a reused L still holds the
// factors of an earlier call.
void fillLMatrix(const TSpecimen& src, Tmatrix& L) {
    const int n = src.nLM();
    for (int i = n + 1; i <= n + 3; ++i)
        for (int j = n + 1; j <= n + 3; ++j)
            L.Putij(i, j, 0.0);
    for (int i = 1; i <= n; ++i) {
        const Tcoords pi = src.GetXY(i);
        for (int j = i; j <= n; ++j) {
            if (j == i) {
                L.Putij(i, i, 0.0);
                continue;
            }
            const Tcoords pj = src.GetXY(j);
            const double d = (pi.x - pj.x) * (pi.x - pj.x) + (pi.y - pj.y) * (pi.y - pj.y);
            // Stops before the logarithm of zero. As j > i here, the message names the lower
            // landmark number first.
            if (d <= 0.0)
                throw ElmkException(Format("Landmarks %d and %d are identical in position.", i, j));
            const double u = d * std::log(d);
            L.Putij(i, j, u);
            L.Putij(j, i, u);
        }
        const double border[3] = {1.0, pi.x, pi.y};
        for (int k = 0; k < 3; ++k) {
            L.Putij(i, n + 1 + k, border[k]);
            L.Putij(n + 1 + k, i, border[k]);
        }
    }
}

} // namespace

double SplineKernel(double d) {
    return d > 0.0 ? d * std::log(d) : 0.0;
}

void BuildLMatrix(const TSpecimen& source, std::unique_ptr<Tmatrix>& L,
                  std::unique_ptr<TiVect>& index) {
    const int n = source.nLM();
    const int m = n + 3;
    if (!L) L = std::make_unique<Tmatrix>("L matrix", Tkind::dSymmetric, m, m);
    if (!index) index = std::make_unique<TiVect>(m);
    fillLMatrix(source, *L);
    // Tested after filling, so coincident landmarks get their own message first. The count comes
    // before colinear(), which divides by n.
    if (n < 3 || colinear(source)) throw ElmkException(kColinear);
    try {
        double d = 0;
        ludcmp(*L, m, *index, d);
    } catch (const ElmkException&) {
        // A failed factorization is reported to the caller as the same colinear error, whatever
        // text ludcmp raised.
        throw ElmkException(kColinear);
    }
}

void InvertFromLU(int n, const Tmatrix& LU, std::unique_ptr<Tmatrix>& result, const TiVect& index) {
    const int m = n + 3;
    if (!result) result = std::make_unique<Tmatrix>("L inverse", Tkind::Rectangular, m, m);
    // A smaller matrix handed in is extended before the loop fills it; in a larger one, entries
    // beyond m x m are left as they were.
    if (result->nRows() < m || result->nCols() < m) result->Putij(m, m, 0.0);
    const DenseWork inverse = LUInverse(LU, m, index);
    for (int j = 1; j <= m; ++j)
        for (int a = 1; a <= m; ++a)
            result->at(j, a) = inverse(j, a);
}

void SplineCoefficients(const TSpecimen& S, const TSpecimen& T, std::unique_ptr<Txy>& W) {
    const int n = S.nLM();
    if (T.nLM() != n)
        throw ElmkException("Spline: source and target differ in their number of landmarks");
    auto L = std::make_unique<Tmatrix>("L", Tkind::Rectangular, n + 3, n + 3);
    std::unique_ptr<TiVect> index;
    // The factorization is made once and serves both coordinates.
    BuildLMatrix(S, L, index);
    if (!W) W = std::make_unique<Txy>(n + 3);
    TVect rhs(n + 3);
    for (int c = 1; c <= 2; ++c) {
        // lubksb leaves the solution in rhs, so it is cleared for each coordinate. The last three
        // entries stay zero, which makes the kernel weights sum to zero and have no linear moment.
        rhs.Zero();
        for (int i = 1; i <= n; ++i)
            rhs.Puti(i, T.xy()->Getij(i, c));
        lubksb(*L, n + 3, *index, rhs);
        for (int r = 1; r <= n + 3; ++r)
            W->Putij(r, c, rhs.geti(r));
    }
}

void SplineMap(const TSpecimen& S, const Txy* W, double x, double y, double& fx, double& fy) {
    if (!W) return;
    const int n = S.nLM();
    // The rows are read through a raw pointer below, so the length is checked here. Indices are
    // 0-based there: w[n] is the constant, w[n + 1] and w[n + 2] the x and y factors.
    if (W->n() < n + 3) ThrowSubscript("SplineMap", W->n());
    const Tcoords* w = W->data();
    double sx = w[n].x + w[n + 1].x * x + w[n + 2].x * y;
    double sy = w[n].y + w[n + 1].y * x + w[n + 2].y * y;
    for (int j = 1; j <= n; ++j) {
        const Tcoords p = S.GetXY(j);
        const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        // On a landmark the kernel term is 0 in the limit, while 0 * log(0) would turn the sum
        // into NaN.
        if (d == 0.0) continue;
        const double u = d * std::log(d);
        sx += w[j - 1].x * u;
        sy += w[j - 1].y * u;
    }
    fx = sx;
    fy = sy;
}

void SplineMapBounds(const TSpecimen& S, const Txy* W, double xMin, double yMin, double xMax,
                     double yMax, double& mxMin, double& myMin, double& mxMax, double& myMax) {
    const double midX = (xMin + xMax) / 2.0, midY = (yMin + yMax) / 2.0;
    // The spline can bend straight edges, so the midpoints catch bulges that the corners miss. For
    // x from 0 to 10 and y from 0 to 4 they are (5,0), (5,4), (0,2) and (10,2).
    const double pts[8][2] = {{xMin, yMin}, {xMin, yMax}, {xMax, yMax}, {xMax, yMin},
                              {midX, yMin}, {midX, yMax}, {xMin, midY}, {xMax, midY}};
    for (int k = 0; k < 8; ++k) {
        // Starting from the point itself makes a null W act as the identity, because SplineMap
        // then leaves fx and fy alone.
        double fx = pts[k][0], fy = pts[k][1];
        SplineMap(S, W, pts[k][0], pts[k][1], fx, fy);
        // The first point seeds all four bounds, so their incoming values do not matter.
        if (k == 0) {
            mxMin = mxMax = fx;
            myMin = myMax = fy;
        } else {
            mxMin = std::min(mxMin, fx);
            mxMax = std::max(mxMax, fx);
            myMin = std::min(myMin, fy);
            myMax = std::max(myMax, fy);
        }
    }
}
