#include "core/Vectors.h"

#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"

#include <algorithm>

namespace {
size_t CheckedLength(int n) {
    if (n < 0) throw ElmkException("Invalid vector length " + std::to_string(n));
    return static_cast<size_t>(n);
}
} // namespace

TiVect::TiVect(int n) : FiVect(CheckedLength(n), 0) {}

std::int32_t TiVect::geti(int i) const {
    if (i < 1 || i > n()) ThrowSubscript("TiVect.geti", i);
    return FiVect[static_cast<size_t>(i - 1)];
}

void TiVect::Puti(int i, std::int32_t value) {
    if (i < 1 || i > n()) ThrowSubscript("TiVect.puti", i);
    FiVect[static_cast<size_t>(i - 1)] = value;
}

void TiVect::print(const AddProc& add, int width) const {
    add("");
    for (int i = 1; i <= n(); ++i)
        add(Format("%3d %*d", i, width, FiVect[size_t(i - 1)]));
}

void TiVect::CopyTo(std::unique_ptr<TiVect>& dest) const {
    if (!dest) dest = std::make_unique<TiVect>(n());
    for (int i = 1; i <= n(); ++i)
        dest->Puti(i, FiVect[size_t(i - 1)]);
}

TVect::TVect(int n) : FVect(CheckedLength(n), 0.0) {}

double TVect::geti(int i) const {
    if (i < 1 || i > n()) ThrowSubscript("TVect.geti", i);
    return FVect[static_cast<size_t>(i - 1)];
}

void TVect::Puti(int i, double x) {
    if (i < 1 || i > n()) ThrowSubscript("TVect.puti", i);
    FVect[static_cast<size_t>(i - 1)] = x;
}

void TVect::Zero() {
    std::fill(FVect.begin(), FVect.end(), 0.0);
    FAverage = 0;
}

void TVect::ScalarMult(double f) {
    for (double& x : FVect)
        x *= f;
}

void TVect::MinMax(double& min, double& max) const {
    if (FVect.empty()) throw ElmkException("MinMax of an empty vector");
    min = max = FVect[0];
    for (size_t i = 1; i < FVect.size(); ++i) {
        if (FVect[i] < min) min = FVect[i];
        if (FVect[i] > max) max = FVect[i];
    }
}

double TVect::GetAverage() {
    if (FVect.empty()) throw ElmkException("Average of an empty vector");
    double s = 0;
    for (double x : FVect)
        s += x;
    FAverage = s / n();
    return FAverage;
}

void TVect::print(const AddProc& add, int width, int decimal) const {
    add("");
    for (int i = 1; i <= n(); ++i)
        add(Format("%3d %*.*f", i, width, decimal, FVect[size_t(i - 1)]));
}

void TVect::save(const std::string& fnm, int width, int decimal) const {
    const std::string ext = UpperExt(fnm);
    if (ext != ".VNX" && ext != ".M" && ext != ".CSV")
        throw ElmkException("Invalid file type: " + ext);
    auto value = [&](double x) {
        return width < 1 ? Format("%e ", x) : Format("%*.*f ", width, decimal, x);
    };
    BusyCursor busy;
    SafeFile file(fnm);
    std::ostream& out = file.out();
    std::string name = UpperCase(FileNamePart(fnm));
    if (ext == ".VNX") {
        if (!Fcomment.empty()) out << "\" " << Fcomment << '\n';
        out << "1 " << n() << " 1 0\n";
        for (double x : FVect)
            out << value(x) << '\n';
    } else if (ext == ".M") {
        std::erase(name, ' ');
        out << name << "=[\n";
        for (size_t i = 0; i < FVect.size(); ++i)
            out << value(FVect[i]) << (i + 1 == FVect.size() ? " ];\n" : "\n");
        if (FVect.empty()) out << " ];\n";
    } else {
        // A header row naming the one column, as spreadsheets expect.
        out << (Fcomment.empty() ? std::string("Col_1") : CsvCell(Fcomment)) << '\n';
        for (double x : FVect)
            out << value(x) << '\n';
    }
    file.commit();
}

void TVect::CopyTo(std::unique_ptr<TVect>& dest) const {
    if (!dest) dest = std::make_unique<TVect>(n());
    for (int i = 1; i <= n(); ++i)
        dest->Puti(i, FVect[size_t(i - 1)]);
}
