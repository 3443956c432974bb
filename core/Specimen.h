/*
 * Declares the data model for landmark specimens: a specimen owns its landmarks, curves and
 * outlines through unique_ptr, and a TdataList holds the specimens of a data set. Landmarks,
 * curves and coordinates are numbered from 1. The derived values, meaning centroid, centroid size
 * and bounds, are plain fields that setters can overwrite and that Centroids() and MinMax()
 * compute on request. An outline has separate storage for each of its representations, with its
 * kind telling which one it is.
 */
#pragma once
#include "core/AddProc.h"
#include "core/Coords.h"
#include "core/ObjectList.h"
#include "core/PointArrays.h"
#include "core/Vectors.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>

enum class TOutlineKind { OutlineChain, OutlineRadii, OutlineRadiiXY, OutlineXY };

// One outline: chain codes, radii, radius end points or points, by its kind.
class TOutline {
public:
    // Fixes the length of the pChain array at compile time, independently of the Fmax of an
    // outline.
    static constexpr int kChainCapacity = 12000;

    TOutline(int max, int x1, int y1, TOutlineKind kind, double xBar, double yBar);

    int n() const { return Fn; }
    void setN(int n);
    int max() const { return Fmax; }
    int x1() const { return Fx1; }
    int y1() const { return Fy1; }
    double xBar() const { return FxBar; }
    double yBar() const { return FyBar; }
    TOutlineKind kind() const { return FOutlineKind; }
    bool clockwise() const { return Fclockwise; }
    void setClockwise(bool c) { Fclockwise = c; }
    int hObj() const { return FhObj; }
    void setHObj(int h) { FhObj = h; }

    void add(int code);
    int geti(int i) const;
    void Puti(int i, int code);
    double getri(int i) const;
    void putri(int i, double r);
    int getPij(int i, int j) const;
    void putPij(int i, int j, int x);
    int getRij(int i, int j) const;
    void putRij(int i, int j, int x);

    void CreateCopy(std::unique_ptr<TOutline>& another) const;
    void CopyTo(std::unique_ptr<TOutline>& other) const;
    void CreateCopyRefl(std::unique_ptr<TOutline>& another, double base) const;
    void TruncateRadii(int nNew);

private:
    // Raises the count to the highest index seen and does not lower it: index 5 followed by index
    // 3 leaves Fn at 5.
    void grow(int i) {
        if (i > Fn) Fn = i;
    }
    static void checkChain(int i);

    int Fn = 0;
    int Fmax;
    int Fx1, Fy1;
    double FxBar, FyBar;
    TOutlineKind FOutlineKind;
    // Held by pointer, so an outline without chain codes does not carry the 12000 bytes.
    std::unique_ptr<std::array<std::uint8_t, kChainCapacity>> pChain;
    std::unique_ptr<Tixy> Fpoints;
    std::unique_ptr<TVect> Fradii;
    std::unique_ptr<Tixy> FradiiXY;
    bool Fclockwise = false;
    int FhObj = -1;
};

class TOutlineList : public TObjectList<TOutline> {
public:
    void CopyTo(std::unique_ptr<TOutlineList>& other) const;
};

// The set of landmark numbers kept by TSpecimen::KeepLandmarks (0..255).
using TLandmarkSet = std::bitset<256>;

// One landmark configuration with its label, curves, outlines and derived quantities.
class TSpecimen {
public:
    TSpecimen(int n, int dims);

    int nLM() const { return FnLM; }
    int nDims() const { return FnDims; }
    // Null for a specimen built with three dimensions or with no landmarks, so test it before use.
    // The specimen keeps ownership, and KeepLandmarks() replaces the array, which makes an earlier
    // pointer invalid.
    Txy* xy() { return Fxy.get(); }
    const Txy* xy() const { return Fxy.get(); }
    Txyz* xyz() { return Fxyz.get(); }
    const Txyz* xyz() const { return Fxyz.get(); }

    const std::string& ID() const { return Fid; }
    void setID(std::string s) { Fid = std::move(s); }
    const std::string& comment() const { return Fcomment; }
    void setComment(std::string s) { Fcomment = std::move(s); }
    const std::string& Variables() const { return Fvariables; }
    void setVariables(std::string s) { Fvariables = std::move(s); }
    const std::string& ImageFn() const { return FImageFn; }
    void setImageFn(std::string s) { FImageFn = std::move(s); }
    double scale() const { return Fscale; }
    void setScale(double s) { Fscale = s; }
    double OrigScale() const { return FOrigScale; }
    void setOrigScale(double s) { FOrigScale = s; }
    double baseX() const { return FbaseX; }
    void setBaseX(double v) { FbaseX = v; }
    double baseY() const { return FbaseY; }
    void setBaseY(double v) { FbaseY = v; }

    double xMin() const { return FXmin; }
    double yMin() const { return FYmin; }
    double xMax() const { return FXmax; }
    double yMax() const { return FYmax; }
    // MinMax() sets the z bounds only when there is a 3-D array; they start at 0.
    double zMin() const { return FZmin; }
    double zMax() const { return FZmax; }
    // Stores the box as given, without comparing it with the landmarks; the next MinMax() on a
    // specimen with landmarks overwrites it.
    void setBounds(double xMin, double yMin, double xMax, double yMax);
    Tcoords3 Centroid() const { return Fcentroid; }
    void setCentroid(Tcoords3 c) { Fcentroid = c; }
    double MeanX() const { return Fcentroid.x; }
    double csize() const { return FCsize; }
    // Changes the recorded size only and does not rescale the coordinates; Mult() does both.
    void setCsize(double c) { FCsize = c; }

    Tcoords GetXY(int i) const;
    // Leaves centroid, size and bounds as they were. After a series of puts, call Centroids() and
    // MinMax() once, as SpecimenFromRow does.
    void PutXY(int i, Tcoords xy);
    Tcoords GetXYc(int i) const;
    double getXY3(int i, int j) const;
    void putXY3(int i, int j, double x);

    // Returning 0 for a missing list lets the subscript checks of the curve accessors reject every
    // index without a null test of their own.
    int nCurves() const { return FCurves ? FCurves->Count() : 0; }
    int GetNcurvesI(int i) const;
    Tcoords getCXY(int i, int j) const;
    void putCXY(int i, int j, Tcoords xy);
    double GetCxy3(int i, int j, int k) const;
    void PutCxy3(int i, int j, int k, double x);
    Txy& CreateCurve(int nPts);
    // Gives access to the owning pointer itself, so a caller can install, replace or reset the
    // whole list. It may be null.
    std::unique_ptr<TxyList>& Curves() { return FCurves; }
    const TxyList* Curves() const { return FCurves.get(); }
    std::unique_ptr<TOutlineList>& OutlineList() { return FOutlineList; }
    const TOutlineList* OutlineList() const { return FOutlineList.get(); }

    void Centroids();
    void Center();
    void MinMax();
    void Normalize();
    void Mult(double s);
    void Sum(const TSpecimen& other);
    double Diff(const TSpecimen& other) const;
    void Copy(const TSpecimen& other);
    void CopyTo(std::unique_ptr<TSpecimen>& other) const;
    void clear();
    void Reflect();
    void KeepLandmarks(const TLandmarkSet& keep);
    void SaveOrigScale();
    void RestoreOrigScale();
    void print(const AddProc& add, int width, int decimal) const;

private:
    // Callers must ensure 1 <= i <= FnLM and 1 <= j <= FnDims, and that an array exists.
    double& coord(int i, int j); // unchecked, 1-based
    double coord(int i, int j) const;

    // The constructor makes at most one of these two arrays, and which one is set decides between
    // the 2-D and 3-D paths.
    std::unique_ptr<Txy> Fxy;
    std::unique_ptr<Txyz> Fxyz;
    // Written with FOrigCsize and FOrigScale by SaveOrigScale() and read back by
    // RestoreOrigScale().
    Tcoords3 FOrigCentroid;
    double FOrigCsize = 0;
    std::string Fid;
    std::string Fcomment;
    std::string Fvariables;
    int FnLM;
    int FnDims;
    std::unique_ptr<TxyList> FCurves;
    std::unique_ptr<TOutlineList> FOutlineList;
    double FXmin = 0, FYmin = 0, FXmax = 0, FYmax = 0, FZmin = 0, FZmax = 0;
    Tcoords3 Fcentroid;
    // 0 means not computed yet, or landmarks that coincide; code that divides by it has to test
    // for that.
    double FCsize = 0;
    std::string FImageFn;
    double FbaseX = 0;
    double FbaseY = -1.0;
    double Fscale = 0;
    double FOrigScale = 0;
};

// The ordered list of specimens of a data set.
// A specimen of p points in k dimensions from a row of p * k coordinates, point by point
// (x1, y1[, z1], x2, ...), with its centroid and extent computed.
std::unique_ptr<TSpecimen> SpecimenFromRow(const double* row, int p, int k, std::string id = {});

// Holds the specimens in order, together with a flag that callers set themselves: adding a
// specimen with an image name does not raise it. CopyTo() carries the flag along.
class TdataList : public TObjectList<TSpecimen> {
public:
    bool AnyImages() const { return FAnyImages; }
    void setAnyImages(bool v) { FAnyImages = v; }
    void CopyTo(std::unique_ptr<TdataList>& newData) const;
    void print(const AddProc& add, int width, int decimal) const;

private:
    bool FAnyImages = false;
};
