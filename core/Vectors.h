#pragma once
#include "core/AddProc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A vector of 32-bit integers with 1-based checked access.
class TiVect {
public:
    explicit TiVect(int n = 0);
    int n() const { return static_cast<int>(FiVect.size()); }
    std::int32_t geti(int i) const;
    void Puti(int i, std::int32_t value);
    void print(const AddProc& add, int width) const;
    void CopyTo(std::unique_ptr<TiVect>& dest) const;
    // Unchecked 0-based storage for loops that validated their range.
    std::int32_t* data() { return FiVect.data(); }
    const std::int32_t* data() const { return FiVect.data(); }

private:
    std::vector<std::int32_t> FiVect;
};

// A vector of doubles with 1-based checked access, a comment and a stored average.
class TVect {
public:
    explicit TVect(int n = 0);
    int n() const { return static_cast<int>(FVect.size()); }
    double geti(int i) const;
    void Puti(int i, double x);

    const std::string& comment() const { return Fcomment; }
    void setComment(std::string c) { Fcomment = std::move(c); }
    double Average() const { return FAverage; }
    void setAverage(double a) { FAverage = a; }

    void Zero();
    void ScalarMult(double f);
    void MinMax(double& min, double& max) const;
    double GetAverage(); // sets and returns Average; raises ElmkException when empty
    void print(const AddProc& add, int width, int decimal) const;
    // Writes the vector as ".VNX", ".M" or ".CSV" by the extension (width < 1 gives "%e").
    void save(const std::string& fnm, int width, int decimal) const;
    void CopyTo(std::unique_ptr<TVect>& dest) const; // elements only

    double* data() { return FVect.data(); }
    const double* data() const { return FVect.data(); }

private:
    std::vector<double> FVect;
    double FAverage = 0;
    std::string Fcomment;
};
