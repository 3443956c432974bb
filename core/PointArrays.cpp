/*
 * Holds arrays of planar integer, planar real and spatial real points, and converts, normalizes,
 * prints and saves them. Element access is 1-based: the check helpers raise on a bad position
 * before one is subtracted for the vector. Saving writes through a SafeFile and ends with
 * commit(), which an exception on the way skips. Saved reals go through FixedPoint and so have a
 * point, while print uses Format and follows the decimal character setting.
 */
#include "core/PointArrays.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"

#include <cmath>

namespace {

// Runs in the constructors' initializer lists, so a negative count raises before it could turn
// into a huge size_t and size the vector.
size_t CheckedCount(int n) {
    if (n < 0) throw ElmkException("Invalid number of points " + std::to_string(n));
    return static_cast<size_t>(n);
}

void CheckPoint(const char* label, int i, int n) {
    if (i < 1 || i > n) ThrowSubscript(label, i);
}

void CheckCoord(const char* label, int i, int j, int n, int dims) {
    if (i < 1 || i > n || j < 1 || j > dims) ThrowSubscript(label, i, j);
}

// A destination longer than the source is accepted; its surplus points at the end keep their old
// values.
void CheckRangeCopy(int from, int to) {
    if (to < from) throw ElmkException("Range check error: destination too short");
}

std::string Fixed108(double x) {
    return FixedPoint(x, 10, 8);
}

} // namespace

// ---- Tixy

Tixy::Tixy(int n) : Fixy(CheckedCount(n)) {}

Ticoords Tixy::GetXY(int i) const {
    CheckPoint("TiXY.get", i, n());
    return Fixy[size_t(i - 1)];
}

void Tixy::PutXY(int i, Ticoords p) {
    CheckPoint("TiXY.putXY", i, n());
    Fixy[size_t(i - 1)] = p;
}

std::int32_t Tixy::Getij(int i, int j) const {
    CheckCoord("TiXY.get", i, j, n(), 2);
    return j == 1 ? Fixy[size_t(i - 1)].x : Fixy[size_t(i - 1)].y;
}

void Tixy::Putij(int i, int j, std::int32_t v) {
    CheckCoord("TiXY.put", i, j, n(), 2);
    (j == 1 ? Fixy[size_t(i - 1)].x : Fixy[size_t(i - 1)].y) = v;
}

void Tixy::Getixy(int i, std::int32_t& xx, std::int32_t& yy) const {
    CheckPoint("TiXY.get", i, n());
    xx = Fixy[size_t(i - 1)].x;
    yy = Fixy[size_t(i - 1)].y;
}

void Tixy::Putixy(int i, std::int32_t xx, std::int32_t yy) {
    CheckPoint("TiXY.put", i, n());
    Fixy[size_t(i - 1)] = {xx, yy};
}

void Tixy::IncreaseSize(int num) {
    if (num < 0) throw ElmkException("Invalid size increase " + std::to_string(num));
    // The new points go at the end, so existing ones keep their positions and values.
    Fixy.resize(Fixy.size() + size_t(num));
}

void Tixy::DeletePoint(int i) {
    // This test comes before the range check, so with one point or none the call does nothing,
    // whatever i is.
    if (n() <= 1) return;
    if (i < 1 || i > n()) throw ElmkException("Range check error in TiXY.DeletePoint");
    Fixy.erase(Fixy.begin() + (i - 1));
}

void Tixy::print(const AddProc& add, int width) const {
    for (int i = 1; i <= n(); ++i)
        add(Format("%3d %*d %*d", i, width, Fixy[size_t(i - 1)].x, width, Fixy[size_t(i - 1)].y));
}

void Tixy::save(const std::string& fname, const std::string& comment) const {
    BusyCursor busy;
    SafeFile file(fname);
    std::ostream& out = file.out();
    // The extension picks the layout. Landmark files get an LM= count first and the comment last
    // as ID=; others start with a quoted comment line and a size line, such as "1 3 2 0" for three
    // points.
    bool lmk = IsLmkExt(UpperExt(fname));
    if (lmk)
        out << "LM=" << n() << '\n';
    else
        out << "\" " << comment << "\n1 " << n() << " 2 0\n";
    for (const auto& p : Fixy)
        out << p.x << ' ' << p.y << '\n';
    if (lmk) out << "ID=" << comment << '\n';
    file.commit();
}

void Tixy::CopyTo(std::unique_ptr<Tixy>& dest) const {
    // Replaces whatever dest held, so its former size does not matter; Txy::CopyTo writes into an
    // existing array instead.
    dest = std::make_unique<Tixy>(*this);
}

// ---- Txy

Txy::Txy(int n) : Fxy(CheckedCount(n), Tcoords{0, 0}) {}

Tcoords Txy::GetXY(int i) const {
    CheckPoint("TXY.get", i, n());
    return Fxy[size_t(i - 1)];
}

void Txy::PutXY(int i, Tcoords p) {
    CheckPoint("TXY.putXY", i, n());
    Fxy[size_t(i - 1)] = p;
}

double Txy::Getij(int i, int j) const {
    CheckCoord("TXY.get", i, j, n(), 2);
    return j == 1 ? Fxy[size_t(i - 1)].x : Fxy[size_t(i - 1)].y;
}

void Txy::Putij(int i, int j, double x) {
    CheckCoord("TXY.put", i, j, n(), 2);
    (j == 1 ? Fxy[size_t(i - 1)].x : Fxy[size_t(i - 1)].y) = x;
}

void Txy::MultBy(double s) {
    for (auto& p : Fxy) {
        p.x *= s;
        p.y *= s;
    }
}

// Moves the centroid to the origin and scales the sum of squared coordinates to 1, returning the
// former size in csize. For (0,0) and (6,8) the centroid is (3,4), the centred points are (-3,-4)
// and (3,4), and csize is the root of 50, about 7.071. MultBy(csize) brings the size back, but not
// the position.
void Txy::Normalize(double& csize) {
    if (Fxy.empty()) throw ElmkException("Cannot normalize an empty configuration");
    double sx = 0, sy = 0;
    // The sum must be complete before any point is shifted, hence separate loops for summing and
    // subtracting.
    for (const auto& p : Fxy)
        sx += p.x;
    for (auto& p : Fxy)
        p.x -= sx / n();
    for (const auto& p : Fxy)
        sy += p.y;
    for (auto& p : Fxy)
        p.y -= sy / n();
    double ss = 0;
    for (const auto& p : Fxy)
        ss += p.x * p.x + p.y * p.y;
    csize = std::sqrt(ss);
    // Guards the division below. By now the points have been centred and csize has been set to 0.
    if (csize == 0) throw ElmkException("Cannot normalize: all points coincide (centroid size 0)");
    for (auto& p : Fxy) {
        p.x /= csize;
        p.y /= csize;
    }
}

// Coordinates round to the nearest integer with halves going to even, so 2.5 gives 2 and 3.5 gives
// 4. A value outside the 32-bit range raises from nearest, with earlier points already written.
void Txy::CopyToInt(std::unique_ptr<Tixy>& other) const {
    if (!other) other = std::make_unique<Tixy>(n());
    CheckRangeCopy(n(), other->n());
    for (int i = 1; i <= n(); ++i)
        other->Putixy(i, nearest(Fxy[size_t(i - 1)].x), nearest(Fxy[size_t(i - 1)].y));
}

void Txy::print(const AddProc& add, int width, int decimal) const {
    add("---" + Fid);
    for (int i = 1; i <= n(); ++i) {
        const auto& p = Fxy[size_t(i - 1)];
        // Each asterisk takes its number from the arguments, so width and decimal must precede the
        // coordinate they format. Width 8 and decimal 2 show 1.5 as 1.50 after four blanks.
        add(Format("%3d %*.*f %*.*f", i, width, decimal, p.x, width, decimal, p.y));
    }
}

void Txy::save(const std::string& fname, const std::string& comment) const {
    // The extension is settled before the SafeFile is constructed, so an unsupported type raises
    // before any output starts.
    const std::string ext = UpperExt(fname);
    if (!IsLmkExt(ext) && ext != ".VNX" && ext != ".M")
        throw ElmkException("Invalid file type: " + ext);
    BusyCursor busy;
    SafeFile file(fname);
    std::ostream& out = file.out();
    auto point = [](const Tcoords& p) { return Fixed108(p.x) + " " + Fixed108(p.y); };
    // Writes a matrix assignment named after the file, one point per line. The last point closes
    // the bracket in place of its line break, and the comment text is not written.
    if (ext == ".M") {
        out << UpperCase(FileNamePart(fname)) << "=[";
        for (size_t i = 0; i < Fxy.size(); ++i)
            out << point(Fxy[i]) << (i + 1 == Fxy.size() ? "];\n" : "\n");
        // With no points the loop writes nothing, so the bracket is closed here.
        if (Fxy.empty()) out << "];\n";
    } else {
        if (IsLmkExt(ext))
            out << "LM=" << n() << '\n';
        else
            out << "\" " << comment << "\n1 " << n() << " 2 0\n";
        for (const auto& p : Fxy)
            out << point(p) << '\n';
        if (IsLmkExt(ext)) out << "ID=" << comment << '\n';
    }
    file.commit();
}

// Transfers coordinates only; Fid is not assigned here, whereas TxyList::CopyTo goes through the
// copy constructor.
void Txy::CopyTo(std::unique_ptr<Txy>& dest) const {
    if (!dest) dest = std::make_unique<Txy>(n());
    CheckRangeCopy(n(), dest->n());
    std::copy(Fxy.begin(), Fxy.end(), dest->Fxy.begin());
}

// ---- Txyz

Txyz::Txyz(int n) : Fxyz(CheckedCount(n)) {}

Tcoords3 Txyz::GetXYZ(int i) const {
    CheckPoint("TXYZ.get", i, n());
    return Fxyz[size_t(i - 1)];
}

void Txyz::PutXYZ(int i, Tcoords3 p) {
    CheckPoint("TXYZ.putXYZ", i, n());
    Fxyz[size_t(i - 1)] = p;
}

double Txyz::Getij(int i, int j) const {
    CheckCoord("TXYZ.get", i, j, n(), 3);
    const auto& p = Fxyz[size_t(i - 1)];
    // CheckCoord has limited j to 1..3, so the remaining case can only be z.
    return j == 1 ? p.x : j == 2 ? p.y : p.z;
}

void Txyz::Putij(int i, int j, double x) {
    CheckCoord("TXYZ.put", i, j, n(), 3);
    auto& p = Fxyz[size_t(i - 1)];
    (j == 1 ? p.x : j == 2 ? p.y : p.z) = x;
}

// Works like Txy::Normalize but does not report the size. For (0,0,0) and (2,4,4) the centred
// points are (-1,-2,-2) and (1,2,2), ss is 18 and f is about 0.2357.
void Txyz::Normalize() {
    if (Fxyz.empty()) throw ElmkException("Cannot normalize an empty configuration");
    Tcoords3 c;
    for (const auto& p : Fxyz)
        c.x += p.x;
    for (auto& p : Fxyz)
        p.x -= c.x / n();
    for (const auto& p : Fxyz)
        c.y += p.y;
    for (auto& p : Fxyz)
        p.y -= c.y / n();
    for (const auto& p : Fxyz)
        c.z += p.z;
    for (auto& p : Fxyz)
        p.z -= c.z / n();
    double ss = 0;
    for (const auto& p : Fxyz)
        ss += p.x * p.x + p.y * p.y + p.z * p.z;
    if (ss == 0) throw ElmkException("Cannot normalize: all points coincide (centroid size 0)");
    double f = 1.0 / std::sqrt(ss);
    for (auto& p : Fxyz) {
        p.x *= f;
        p.y *= f;
        p.z *= f;
    }
}

void Txyz::print(const AddProc& add, int width, int decimal) const {
    for (int i = 1; i <= n(); ++i) {
        const auto& p = Fxyz[size_t(i - 1)];
        add(Format("%3d %*.*f %*.*f %*.*f", i, width, decimal, p.x, width, decimal, p.y, width,
                   decimal, p.z));
    }
}

void Txyz::save(const std::string& fname, const std::string& comment) const {
    BusyCursor busy;
    SafeFile file(fname);
    std::ostream& out = file.out();
    if (IsLmkExt(UpperExt(fname))) {
        out << "LM3=" << n() << '\n';
        // In this layout x gets six decimals, y and z eight: 1.5 is written as 1.500000 for x and
        // 1.50000000 for y.
        for (const auto& p : Fxyz)
            out << FixedPoint(p.x, 8, 6) << ' ' << Fixed108(p.y) << ' ' << Fixed108(p.z) << '\n';
        out << "ID=" << comment << '\n';
    } else {
        out << "\" " << comment << "\n1 " << n() << " 3 0\n";
        for (const auto& p : Fxyz)
            out << Fixed108(p.x) << ' ' << Fixed108(p.y) << ' ' << Fixed108(p.z) << '\n';
    }
    file.commit();
}

void Txyz::CopyTo(std::unique_ptr<Txyz>& dest) const {
    if (!dest) dest = std::make_unique<Txyz>(n());
    CheckRangeCopy(n(), dest->n());
    std::copy(Fxyz.begin(), Fxyz.end(), dest->Fxyz.begin());
}

// ---- lists

void TixyList::CopyTo(std::unique_ptr<TixyList>& other) const {
    if (!other) other = std::make_unique<TixyList>();
    // Emptying the target first leaves it with just the copies, in source order.
    other->Clear();
    for (const auto& item : *this)
        other->Add(std::make_unique<Tixy>(*item));
}

void TxyList::CopyTo(std::unique_ptr<TxyList>& other) const {
    if (!other) other = std::make_unique<TxyList>();
    other->Clear();
    for (const auto& item : *this)
        other->Add(std::make_unique<Txy>(*item));
}

void TxyList::CopyToInt(std::unique_ptr<TixyList>& other) const {
    if (!other) other = std::make_unique<TixyList>();
    for (const auto& item : *this) {
        // A null ip makes Txy::CopyToInt allocate an array of exactly the item's size, so its
        // length check cannot fail here.
        std::unique_ptr<Tixy> ip;
        item->CopyToInt(ip);
        other->Add(std::move(ip));
    }
}
