/*
 * Fits, aligns and projects two-dimensional landmark configurations with closed formulas and one
 * singular value decomposition. Each routine first gathers its sums over the landmarks and only
 * then writes coordinates, because the sums need the unchanged points. Landmark and matrix indices
 * start at 1. The two projections expect specimens and a reference of unit centroid size, already
 * superimposed, and do not check this.
 */
#include "shape/Procrustes.h"

#include "core/ElmkException.h"
#include "numeric/SVD.h"

#include <algorithm>
#include <cmath>

// The fit is linear in a and b, the scale times the cosine and sine of the angle, so two quotients
// give the optimum and no reflection can arise. With Y0 at (1,0), (-1,0) and R at (0,2), (0,-2)
// about its centroid, S = 2, sa = 0 and sb = 4; then a = 0, b = 2, and (1,0) goes to (0,2) from
// that centroid.
void LSFit(const Txy& Y0, const TSpecimen& R, Txy& F) {
    const int n = Y0.n();
    if (R.nLM() != n || F.n() != n)
        throw ElmkException("LSFit: the configurations differ in their number of landmarks");
    if (n == 0) throw ElmkException("LSFit: a configuration without landmarks cannot be fitted");
    double mx = 0.0, my = 0.0;
    for (int j = 1; j <= n; ++j) {
        mx += Y0.GetXY(j).x;
        my += Y0.GetXY(j).y;
    }
    mx /= n;
    my /= n;
    double S = 0.0, sa = 0.0, sb = 0.0;
    for (int j = 1; j <= n; ++j) {
        const Tcoords X = R.GetXYc(j);
        const double yx = Y0.GetXY(j).x - mx, yy = Y0.GetXY(j).y - my;
        S += yx * yx + yy * yy;
        sa += X.x * yx + X.y * yy;
        sb += X.y * yx - X.x * yy;
    }
    if (S == 0.0)
        throw ElmkException("Cannot fit a configuration whose landmarks all coincide (" + Y0.ID() +
                            ").");
    const double a = sa / S, b = sb / S;
    const Tcoords3 c = R.Centroid();
    for (int j = 1; j <= n; ++j) {
        const double yx = Y0.GetXY(j).x - mx, yy = Y0.GetXY(j).y - my;
        F.PutXY(j, {c.x + a * yx - b * yy, c.y + b * yx + a * yy});
    }
}

// An F that already exists is reused, so it must have the right number of landmarks or the fit
// throws.
void LSFit(const Txy& Y0, const TSpecimen& R, std::unique_ptr<Txy>& F) {
    if (!F) F = std::make_unique<Txy>(R.nLM());
    LSFit(Y0, R, *F);
}

namespace {

void negateColumn(Tmatrix& m, int col, int rows) {
    for (int i = 1; i <= rows; ++i)
        m.Putij(i, col, -m.Getij(i, col));
}

} // namespace

void AlignToPCA(TSpecimen& config, bool Flip180, std::unique_ptr<Tmatrix>& V) {
    V.reset();
    const int n = config.nLM();
    if (n < 1) throw ElmkException("AlignToPCA: a configuration without landmarks");
    double mx = 0.0, my = 0.0;
    for (int j = 1; j <= n; ++j) {
        mx += config.GetXY(j).x;
        my += config.GetXY(j).y;
    }
    mx /= n;
    my /= n;
    auto M = std::make_unique<Tmatrix>("M", Tkind::Rectangular, n, 2);
    double ss = 0.0;
    for (int j = 1; j <= n; ++j) {
        const Tcoords p = config.GetXY(j);
        M->Putij(j, 1, p.x - mx);
        M->Putij(j, 2, p.y - my);
        ss += (p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my);
    }
    if (ss == 0.0)
        throw ElmkException("Cannot find the principal axes of a configuration whose landmarks "
                            "all coincide.");
    // Scales to unit centroid size: two landmarks 6 apart give ss = 9 + 9 = 18 and end up 0.707
    // either side of the centre.
    const double f = 1.0 / std::sqrt(ss);
    for (int j = 1; j <= n; ++j) {
        M->Putij(j, 1, M->Getij(j, 1) * f);
        M->Putij(j, 2, M->Getij(j, 2) * f);
    }
    std::unique_ptr<TVect> w;
    V = std::make_unique<Tmatrix>("right", Tkind::Rectangular, 2, 2);
    // SVD leaves the left singular vectors in M; multiplied by the singular values in w they
    // become the new coordinates in the last loop.
    SVD(M, n, 2, w, V);
    Tmatrix& v = *V;
    // The axes' signs are fixed whatever the decomposition returned: the first axis points
    // right (V[1,1] >= 0) and V is a rotation. Flip 180 then turns the result half way.
    if (v.Getij(1, 1) < 0.0) {
        // The same column of M and V changes sign in both, which leaves the product M diag(w) V'
        // as it was.
        negateColumn(*M, 1, n);
        negateColumn(v, 1, 2);
    }
    // A negative determinant means that V reflects. Negating the second column corrects that
    // without disturbing the sign of V[1,1].
    if (v.Getij(1, 1) * v.Getij(2, 2) - v.Getij(1, 2) * v.Getij(2, 1) < 0.0) {
        negateColumn(*M, 2, n);
        negateColumn(v, 2, 2);
    }
    // Negating both columns keeps the determinant, so V stays a rotation. This must follow the two
    // sign tests, which would otherwise undo it.
    if (Flip180)
        for (int col = 1; col <= 2; ++col) {
            negateColumn(*M, col, n);
            negateColumn(v, col, 2);
        }
    for (int j = 1; j <= n; ++j)
        config.PutXY(j, {M->Getij(j, 1) * w->geti(1), M->Getij(j, 2) * w->geti(2)});
}

void TurnHalfway(TSpecimen& config) {
    for (int j = 1; j <= config.nLM(); ++j) {
        const Tcoords p = config.GetXY(j);
        config.PutXY(j, {-p.x, -p.y});
    }
    config.Centroids();
    config.MinMax();
}

std::unique_ptr<Tmatrix> HalfTurn() {
    auto R = std::make_unique<Tmatrix>("right", Tkind::Rectangular, 2, 2);
    R->Putij(1, 1, -1.0);
    R->Putij(2, 2, -1.0);
    return R;
}

// Replaces the part of each specimen along T, s T, by T itself and keeps the rest, so with T of
// unit size the result has inner product 1 with T.
void ProjectOrthogonal(TdataList& AlignedList, const TSpecimen& T) {
    for (auto& X : AlignedList) {
        const int n = X->nLM();
        double s = 0.0;
        for (int j = 1; j <= n; ++j) {
            const Tcoords x = X->GetXY(j), t = T.GetXY(j);
            s += x.x * t.x + x.y * t.y;
        }
        for (int j = 1; j <= n; ++j) {
            const Tcoords x = X->GetXY(j), t = T.GetXY(j);
            X->PutXY(j, {x.x + t.x - s * t.x, x.y + t.y - s * t.y});
        }
    }
}

void ProjectStereographic(TdataList& AlignedList, const TSpecimen& T) {
    for (auto& X : AlignedList) {
        const int n = X->nLM();
        double ss = 0.0;
        for (int j = 1; j <= n; ++j) {
            const Tcoords x = X->GetXY(j), t = T.GetXY(j);
            ss += (x.x - t.x) * (x.x - t.x) + (x.y - t.y) * (x.y - t.y);
        }
        // Rounding can put half the chord a hair above 1; arcsin is then taken at 1.
        const double half = std::min(std::sqrt(ss) / 2.0, 1.0);
        // For unit-size shapes the chord gives the angle rho = 2 asin(chord / 2). A chord of 1
        // gives 60 degrees and c = 0.5, so the coordinates are doubled.
        const double c = std::cos(2.0 * std::asin(half));
        // At 90 degrees or more the ray through the specimen does not meet the tangent space, so
        // the specimen stays unchanged.
        if (c <= 0.0) continue;
        for (int j = 1; j <= n; ++j) {
            const Tcoords x = X->GetXY(j);
            X->PutXY(j, {x.x / c, x.y / c});
        }
    }
}

std::string ScalingMethodText(int ScaleMethod) {
    switch (ScaleMethod) {
    case 0:
        return "Alignment scaling method = cos(rho)";
    case 1:
        return "Alignment scaling method = unit centroid size";
    default:
        return "Alignment scaling method = none";
    }
}

std::string ProjectionMethodText(int ProjectionMethod) {
    switch (ProjectionMethod) {
    case 0:
        return "Alignment projection method = orthogonal";
    case 1:
        return "Alignment projection method = stereographic";
    default:
        return "Alignment projection method = none";
    }
}
