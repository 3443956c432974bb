/*
 * Stores one landmark configuration in two or three dimensions and derives its centroid, centroid
 * size and extent, then moves, scales, compares, copies or thins it. The numeric methods go
 * through the unchecked coord(), while the public accessors test their subscripts first and throw.
 * Centroid, size and bounds are stored values: putting a coordinate does not refresh them, so
 * Centroids() and MinMax() have to be called after edits. SaveOrigScale() must run before a change
 * that RestoreOrigScale() is to undo. TdataList applies copying and printing to a whole list, and
 * SpecimenFromRow builds a specimen from a flat row.
 */
#include "core/Specimen.h"

#include "core/ElmkException.h"

#include <cmath>

TSpecimen::TSpecimen(int n, int dims) : FnLM(n), FnDims(dims) {
    if (n < 0) throw ElmkException("Invalid number of landmarks " + std::to_string(n));
    // With n = 0 neither array is made: loops over landmarks then do nothing and the checked
    // accessors throw. Any dims other than 2 selects the 3-D array.
    if (n > 0) {
        if (dims == 2)
            Fxy = std::make_unique<Txy>(n);
        else
            Fxyz = std::make_unique<Txyz>(n);
    }
}

// Returns a reference so that one lookup serves reading and writing. Fxyz is dereferenced whenever
// Fxy is null, so callers must have at least one landmark and valid subscripts.
double& TSpecimen::coord(int i, int j) {
    if (Fxy) {
        Tcoords& p = Fxy->data()[i - 1];
        return j == 1 ? p.x : p.y;
    }
    Tcoords3& p = Fxyz->data()[i - 1];
    return j == 1 ? p.x : j == 2 ? p.y : p.z;
}

// The cast only allows reuse of the lookup above; the result is returned by value, so the specimen
// is not changed.
double TSpecimen::coord(int i, int j) const {
    return const_cast<TSpecimen*>(this)->coord(i, j);
}

void TSpecimen::setBounds(double xMin, double yMin, double xMax, double yMax) {
    FXmin = xMin;
    FYmin = yMin;
    FXmax = xMax;
    FYmax = yMax;
}

Tcoords TSpecimen::GetXY(int i) const {
    if (!Fxy || i < 1 || i > FnLM) ThrowSubscript("TSpecimen.getXY", i);
    return Fxy->data()[i - 1];
}

void TSpecimen::PutXY(int i, Tcoords xy) {
    if (!Fxy || i < 1 || i > FnLM) ThrowSubscript("TSpecimen.putXY", i);
    Fxy->data()[i - 1] = xy;
}

// Subtracts the stored centroid, so the result is relative to the last Centroids() or
// setCentroid() call, not to coordinates put since then.
Tcoords TSpecimen::GetXYc(int i) const {
    if (!Fxy || i < 1 || i > FnLM) ThrowSubscript("TSpecimen.GetXYc", i);
    const Tcoords& p = Fxy->data()[i - 1];
    return {p.x - Fcentroid.x, p.y - Fcentroid.y};
}

double TSpecimen::getXY3(int i, int j) const {
    if (i < 1 || i > FnLM || j < 1 || j > FnDims || (!Fxy && !Fxyz) || (Fxy && j > 2) ||
        (Fxyz && j > 3))
        ThrowSubscript("TSpecimen.GetXY3", i, j);
    return coord(i, j);
}

void TSpecimen::putXY3(int i, int j, double x) {
    if (i < 1 || i > FnLM || j < 1 || j > FnDims || (!Fxy && !Fxyz) || (Fxy && j > 2) ||
        (Fxyz && j > 3))
        ThrowSubscript("TSpecimen.putXY3", i, j);
    coord(i, j) = x;
}

int TSpecimen::GetNcurvesI(int i) const {
    if (i < 1 || i > nCurves()) ThrowSubscript("TSpecimen.GetNcurves", i);
    return (*FCurves)[i - 1].n();
}

Tcoords TSpecimen::getCXY(int i, int j) const {
    // The order of the tests matters: nCurves() is 0 when FCurves is null, so evaluation stops
    // before the list is indexed.
    if (i < 1 || i > nCurves() || j < 1 || j > (*FCurves)[i - 1].n())
        ThrowSubscript("TSpecimen.GetCXY", i, j);
    return (*FCurves)[i - 1].data()[j - 1];
}

void TSpecimen::putCXY(int i, int j, Tcoords xy) {
    if (i < 1 || i > nCurves() || j < 1 || j > (*FCurves)[i - 1].n())
        ThrowSubscript("TSpecimen.PutCXY", i, j);
    (*FCurves)[i - 1].data()[j - 1] = xy;
}

double TSpecimen::GetCxy3(int i, int j, int k) const {
    if (i < 1 || i > nCurves() || j < 1 || j > (*FCurves)[i - 1].n() || k < 1 || k > 2)
        ThrowSubscript("TSpecimen.GetCXY3", i, j, k);
    const Tcoords& p = (*FCurves)[i - 1].data()[j - 1];
    return k == 1 ? p.x : p.y;
}

void TSpecimen::PutCxy3(int i, int j, int k, double x) {
    if (i < 1 || i > nCurves() || j < 1 || j > (*FCurves)[i - 1].n() || k < 1 || k > 2)
        ThrowSubscript("TSpecimen.PutCXY3", i, j, k);
    Tcoords& p = (*FCurves)[i - 1].data()[j - 1];
    (k == 1 ? p.x : p.y) = x;
}

// The list is made with the first curve. The new curve is owned by this specimen; the reference
// lets the caller fill in its points.
Txy& TSpecimen::CreateCurve(int nPts) {
    if (!FCurves) FCurves = std::make_unique<TxyList>();
    return FCurves->Add(std::make_unique<Txy>(nPts));
}

// Takes the mean of each coordinate, then the square root of the summed squared deviations from
// it. Landmarks (0,0) and (2,0) give centroid (1,0), s = 1 + 1 = 2 and a centroid size of about
// 1.414. Without landmarks the stored values stay as they were.
void TSpecimen::Centroids() {
    if (FnLM == 0) return;
    double c[3] = {0, 0, 0};
    for (int j = 1; j <= FnDims; ++j) {
        for (int i = 1; i <= FnLM; ++i)
            c[j - 1] += coord(i, j);
        c[j - 1] /= FnLM;
    }
    double s = 0;
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j) {
            double d = coord(i, j) - c[j - 1];
            s += d * d;
        }
    // Coordinates near the largest double overflow these sums; an infinite size would spread
    // through every later result.
    if (!std::isfinite(s))
        throw ElmkException("Floating point overflow: coordinates of specimen " + Fid +
                            " are too large");
    // Stored only after the finite check, so a throw leaves the earlier centroid and size in
    // place.
    Fcentroid = {c[0], c[1], c[2]};
    // Landmarks that practically coincide get size exactly 0, which Normalize() takes as a sign
    // not to scale and RestoreOrigScale() refuses.
    FCsize = s > 1e-15 ? std::sqrt(s) : 0.0;
}

// Moves the centroid to the origin. The centroid size needs no second computation, since it
// depends on deviations from the centroid, which a shift preserves.
void TSpecimen::Center() {
    Centroids();
    if (FnLM == 0) return;
    const double c[3] = {Fcentroid.x, Fcentroid.y, Fcentroid.z};
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j)
            coord(i, j) -= c[j - 1];
    Fcentroid = {};
}

void TSpecimen::MinMax() {
    if (FnLM == 0) return;
    // The search starts from landmark 1 rather than from 0; otherwise x values between 5 and 9
    // would report a minimum of 0.
    FXmin = FXmax = coord(1, 1);
    FYmin = FYmax = coord(1, 2);
    if (Fxyz) FZmin = FZmax = coord(1, 3);
    auto widen = [](double v, double& lo, double& hi) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    };
    for (int i = 2; i <= FnLM; ++i) {
        widen(coord(i, 1), FXmin, FXmax);
        widen(coord(i, 2), FYmin, FYmax);
        if (Fxyz) widen(coord(i, 3), FZmin, FZmax);
    }
    // In two dimensions the box also covers the curve points, so it can be larger than the extent
    // of the landmarks alone.
    if (Fxy && FCurves)
        for (const auto& curve : *FCurves)
            for (int j = 0; j < curve->n(); ++j) {
                widen(curve->data()[j].x, FXmin, FXmax);
                widen(curve->data()[j].y, FYmin, FYmax);
            }
}

// Centres the landmarks and scales them to centroid size 1, carrying the bounds along by the same
// shift and factor. Landmarks (0,0) and (2,0) end at about (-0.707,0) and (0.707,0). Centroids()
// and MinMax() come first because the steps below use their results from the original coordinates.
void TSpecimen::Normalize() {
    Centroids();
    MinMax();
    const double c[3] = {Fcentroid.x, Fcentroid.y, Fcentroid.z};
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j)
            coord(i, j) -= c[j - 1];
    FXmin -= c[0];
    FXmax -= c[0];
    FYmin -= c[1];
    FYmax -= c[1];
    if (Fxyz) {
        FZmin -= c[2];
        FZmax -= c[2];
    }
    // Coincident landmarks have size 0; they are centred but not scaled, which avoids a division
    // by zero.
    if (FCsize > 1e-15) {
        const double f = 1.0 / FCsize;
        for (int i = 1; i <= FnLM; ++i)
            for (int j = 1; j <= FnDims; ++j)
                coord(i, j) *= f;
        FXmin *= f;
        FXmax *= f;
        FYmin *= f;
        FYmax *= f;
        FZmin *= f;
        FZmax *= f;
        FCsize = 1.0;
    }
    Fcentroid = {};
    Fscale = 0;
}

void TSpecimen::Mult(double s) {
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j)
            coord(i, j) *= s;
    FCsize *= s;
    FXmin *= s;
    FXmax *= s;
    FYmin *= s;
    FYmax *= s;
}

// Adds landmark by landmark. The other specimen needs at least as many landmarks and dimensions as
// this one, or its getXY3 throws.
void TSpecimen::Sum(const TSpecimen& other) {
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j)
            coord(i, j) += other.getXY3(i, j);
}

// Returns the sum of squared coordinate differences, without a root and without fitting one
// specimen to the other first. If only one landmark differs, (1,1) against (4,5), the result is 9
// + 16 = 25.
double TSpecimen::Diff(const TSpecimen& other) const {
    double s = 0;
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j) {
            double d = coord(i, j) - other.getXY3(i, j);
            s += d * d;
        }
    return s;
}

// Overwrites the numbers, image name and scales of this specimen but leaves its label, comment,
// variables, curves and outlines alone; CopyTo() carries those as well.
void TSpecimen::Copy(const TSpecimen& other) {
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j)
            coord(i, j) = other.getXY3(i, j);
    FCsize = other.FCsize;
    Fcentroid = other.Fcentroid;
    FXmin = other.FXmin;
    FXmax = other.FXmax;
    FYmin = other.FYmin;
    FYmax = other.FYmax;
    FZmin = other.FZmin;
    FZmax = other.FZmax;
    FImageFn = other.FImageFn;
    Fscale = other.Fscale;
    FOrigScale = other.FOrigScale;
}

void TSpecimen::CopyTo(std::unique_ptr<TSpecimen>& other) const {
    if (!other) other = std::make_unique<TSpecimen>(FnLM, FnDims);
    if (Fxy) Fxy->CopyTo(other->Fxy);
    if (Fxyz) Fxyz->CopyTo(other->Fxyz);
    other->FCsize = FCsize;
    other->Fcentroid = Fcentroid;
    other->FXmin = FXmin;
    other->FXmax = FXmax;
    other->FYmin = FYmin;
    other->FYmax = FYmax;
    other->FZmin = FZmin;
    other->FZmax = FZmax;
    // A source without curves clears those of the destination, so a reused destination does not
    // keep old ones. The outlines below follow the same rule.
    if (FCurves)
        FCurves->CopyTo(other->FCurves);
    else
        other->FCurves.reset();
    if (FOutlineList)
        FOutlineList->CopyTo(other->FOutlineList);
    else
        other->FOutlineList.reset();
    other->FImageFn = FImageFn;
    other->Fscale = Fscale;
    other->Fid = Fid;
    other->Fcomment = Fcomment;
    other->Fvariables = Fvariables;
    other->FOrigScale = FOrigScale;
}

void TSpecimen::clear() {
    for (int i = 1; i <= FnLM; ++i)
        for (int j = 1; j <= FnDims; ++j)
            coord(i, j) = 0;
    FCsize = 0;
    Fcentroid = {};
    FXmin = FXmax = FYmin = FYmax = FZmin = FZmax = 0;
    Fscale = 0;
    FCurves.reset();
}

void TSpecimen::Reflect() {
    // The last axis is negated: y in two dimensions, z in three, so (3,4) becomes (3,-4).
    const int j = Fxy ? 2 : 3;
    for (int i = 1; i <= FnLM; ++i)
        coord(i, j) = -coord(i, j);
}

// Keeps the landmarks whose bit is set and renumbers them without gaps: with bits 1 and 3 set out
// of four landmarks, landmark 3 becomes landmark 2. Bit 0 is not looked at, and landmarks above
// 255 have no bit and are dropped.
void TSpecimen::KeepLandmarks(const TLandmarkSet& keep) {
    std::vector<int> kept;
    for (int i = 1; i <= FnLM && i < static_cast<int>(keep.size()); ++i)
        if (keep.test(size_t(i))) kept.push_back(i);
    const int n = static_cast<int>(kept.size());
    if (Fxy) {
        auto xy = std::make_unique<Txy>(n);
        for (int k = 0; k < n; ++k)
            xy->data()[k] = Fxy->data()[kept[size_t(k)] - 1];
        // The new array starts without a label, so the old one is carried over before the old
        // array is released.
        xy->setID(Fxy->ID());
        Fxy = std::move(xy);
    } else if (Fxyz) {
        auto xyz = std::make_unique<Txyz>(n);
        for (int k = 0; k < n; ++k)
            xyz->data()[k] = Fxyz->data()[kept[size_t(k)] - 1];
        Fxyz = std::move(xyz);
    }
    FnLM = n;
    // Centroid and size depend on which landmarks are present, so they are computed again for the
    // reduced set.
    Centroids();
}

void TSpecimen::SaveOrigScale() {
    FOrigScale = Fscale;
    FOrigCsize = FCsize;
    FOrigCentroid = {Fcentroid.x, Fcentroid.y, FnDims > 2 ? Fcentroid.z : 0.0};
}

// Undoes a shift and a uniform scaling, but no rotation. With saved size 10 and centroid (5,5),
// and current size 1 and centroid (0,0), the factor is 10 and point (0.3,0) returns to (8,5). The
// stored current centroid and size must match the coordinates.
void TSpecimen::RestoreOrigScale() {
    if (!Fxy) throw ElmkException("RestoreOrigScale needs a two-dimensional specimen");
    if (FCsize == 0) throw ElmkException("Cannot restore the original scale: centroid size is 0");
    Fscale = FOrigScale;
    const double f = FOrigCsize / FCsize;
    for (int i = 0; i < FnLM; ++i) {
        Tcoords& p = Fxy->data()[i];
        p.x = FOrigCentroid.x + (p.x - Fcentroid.x) * f;
        p.y = FOrigCentroid.y + (p.y - Fcentroid.y) * f;
    }
    // Replaced only after the loop, which still needs the current centroid.
    FCsize = FOrigCsize;
    Fcentroid = FOrigCentroid;
    MinMax();
}

void TSpecimen::print(const AddProc& add, int width, int decimal) const {
    if (Fxy)
        Fxy->print(add, width, decimal);
    else if (Fxyz)
        Fxyz->print(add, width, decimal);
}

// Empties the destination, then adds a separate copy of each specimen in the same order. Each copy
// is built with the source's counts so that its arrays match before CopyTo() fills them.
void TdataList::CopyTo(std::unique_ptr<TdataList>& newData) const {
    if (!newData) newData = std::make_unique<TdataList>();
    newData->Clear();
    newData->FAnyImages = FAnyImages;
    for (const auto& s : *this) {
        auto copy = std::make_unique<TSpecimen>(s->nLM(), s->nDims());
        s->CopyTo(copy);
        newData->Add(std::move(copy));
    }
}

void TdataList::print(const AddProc& add, int width, int decimal) const {
    for (const auto& s : *this)
        s->print(add, width, decimal);
}

std::unique_ptr<TSpecimen> SpecimenFromRow(const double* row, int p, int k, std::string id) {
    auto s = std::make_unique<TSpecimen>(p, k);
    s->setID(std::move(id));
    for (int i = 1; i <= p; ++i)
        for (int d = 1; d <= k; ++d)
            s->putXY3(i, d, row[std::size_t((i - 1) * k + d - 1)]);
    s->Centroids();
    s->MinMax();
    return s;
}
