/*
 * Holds runs of points as integer pairs, real pairs or real triples, each in a vector whose size
 * is the point count, plus lists of the two planar kinds. Callers reach a point through accessors
 * numbered from 1, or go straight to the storage of the real arrays through data(), which counts
 * from 0. Copies go into a unique_ptr passed by reference, so the caller ends up owning the
 * result. TSpecimen keeps its landmarks in a Txy or Txyz and its curves in a TxyList.
 */
#pragma once
#include "core/AddProc.h"
#include "core/Coords.h"
#include "core/ObjectList.h"

#include <memory>
#include <string>
#include <vector>

// An array of integer 2-D points, 1-based.
class Tixy {
public:
    explicit Tixy(int n = 0);
    int n() const { return static_cast<int>(Fixy.size()); }
    Ticoords GetXY(int i) const;
    void PutXY(int i, Ticoords p);
    std::int32_t Getij(int i, int j) const;
    void Putij(int i, int j, std::int32_t v);
    void Getixy(int i, std::int32_t& xx, std::int32_t& yy) const;
    void Putixy(int i, std::int32_t xx, std::int32_t yy);
    void IncreaseSize(int num);
    void DeletePoint(int i);
    void print(const AddProc& add, int width) const;
    void save(const std::string& fname, const std::string& comment) const;
    void CopyTo(std::unique_ptr<Tixy>& dest) const; // always makes a new destination

private:
    std::vector<Ticoords> Fixy;
};

// An array of real 2-D points, 1-based, with a label.
class Txy {
public:
    explicit Txy(int n = 0);
    int n() const { return static_cast<int>(Fxy.size()); }
    const std::string& ID() const { return Fid; }
    void setID(std::string id) { Fid = std::move(id); }

    Tcoords GetXY(int i) const;
    void PutXY(int i, Tcoords p);
    double Getij(int i, int j) const;
    void Putij(int i, int j, double x);
    void MultBy(double s);
    void Normalize(double& csize); // centres, scales to unit centroid size
    void CopyToInt(std::unique_ptr<Tixy>& other) const;
    void print(const AddProc& add, int width, int decimal) const;
    void save(const std::string& fname, const std::string& comment) const;
    void CopyTo(std::unique_ptr<Txy>& dest) const; // points only

    // Unchecked and counted from 0: point i is data()[i - 1], so point 1 is data()[0]. The pointer
    // is usable only while this array exists and its vector is not resized.
    Tcoords* data() { return Fxy.data(); }
    const Tcoords* data() const { return Fxy.data(); }

private:
    std::vector<Tcoords> Fxy;
    std::string Fid;
};

// An array of real 3-D points, 1-based.
class Txyz {
public:
    explicit Txyz(int n = 0);
    int n() const { return static_cast<int>(Fxyz.size()); }
    Tcoords3 GetXYZ(int i) const;
    void PutXYZ(int i, Tcoords3 p);
    double Getij(int i, int j) const;
    void Putij(int i, int j, double x);
    void Normalize();
    void print(const AddProc& add, int width, int decimal) const;
    void save(const std::string& fname, const std::string& comment) const;
    void CopyTo(std::unique_ptr<Txyz>& dest) const;

    Tcoords3* data() { return Fxyz.data(); }
    const Tcoords3* data() const { return Fxyz.data(); }

private:
    std::vector<Tcoords3> Fxyz;
};

class TixyList : public TObjectList<Tixy> {
public:
    void CopyTo(std::unique_ptr<TixyList>& other) const;
};

// TSpecimen stores one Txy per curve here, so the curves of a specimen may differ in length.
class TxyList : public TObjectList<Txy> {
public:
    void CopyTo(std::unique_ptr<TxyList>& other) const;
    void CopyToInt(std::unique_ptr<TixyList>& other) const;
};
