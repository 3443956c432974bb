/*
 * Stores an outline as chain codes, radii, radius end points or points. The constructor allocates
 * the one store that fits the kind, and an accessor for a store the outline lacks raises through
 * NoStore. Positions are 1-based and Fn is the length in use; the put methods write to the store
 * first and call grow afterwards. Copying builds up in layers: CreateCopy transfers data and
 * length, CopyTo adds the direction flag, and CreateCopyRefl then mirrors the points.
 */
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/Specimen.h"

TOutline::TOutline(int max, int x1, int y1, TOutlineKind kind, double xBar, double yBar)
    : Fmax(max), Fx1(x1), Fy1(y1), FxBar(xBar), FyBar(yBar), FOutlineKind(kind) {
    if (max < 0) throw ElmkException("Invalid outline capacity " + std::to_string(max));
    switch (kind) {
    case TOutlineKind::OutlineChain:
        pChain = std::make_unique<std::array<std::uint8_t, kChainCapacity>>();
        pChain->fill(0);
        break;
    case TOutlineKind::OutlineRadii:
        Fradii = std::make_unique<TVect>(max);
        break;
    case TOutlineKind::OutlineRadiiXY:
        FradiiXY = std::make_unique<Tixy>(max);
        break;
    case TOutlineKind::OutlineXY:
        Fpoints = std::make_unique<Tixy>(max);
        break;
    }
}

void TOutline::setN(int n) {
    if (n < 0) throw ElmkException("Invalid outline length " + std::to_string(n));
    Fn = n;
}

void TOutline::checkChain(int i) {
    if (i < 1 || i > kChainCapacity)
        throw ElmkException("Range check error: chain code " + std::to_string(i) + " outside 1.." +
                            std::to_string(kChainCapacity));
}

namespace {
[[noreturn]] void NoStore(const char* what) {
    throw ElmkException(std::string("Outline has no ") + what);
}
} // namespace

void TOutline::add(int code) {
    if (!pChain) NoStore("chain codes");
    // Once Fn has reached Fmax the length stays put and the last code is overwritten: with Fmax 3,
    // a fourth call writes position 3 again.
    if (Fn < Fmax) ++Fn;
    checkChain(Fn);
    (*pChain)[size_t(Fn - 1)] = static_cast<std::uint8_t>(code);
}

int TOutline::geti(int i) const {
    if (!pChain) NoStore("chain codes");
    checkChain(i);
    // Positions past the length but within kChainCapacity read as 0; those outside the capacity
    // have already raised.
    return i > Fn ? 0 : (*pChain)[size_t(i - 1)];
}

void TOutline::Puti(int i, int code) {
    if (!pChain) NoStore("chain codes");
    checkChain(i);
    (*pChain)[size_t(i - 1)] = static_cast<std::uint8_t>(code);
    grow(i);
}

double TOutline::getri(int i) const {
    if (!Fradii) NoStore("radii");
    return i > Fn ? 0.0 : Fradii->geti(i);
}

void TOutline::putri(int i, double r) {
    if (!Fradii) NoStore("radii");
    Fradii->Puti(i, r);
    grow(i);
}

int TOutline::getPij(int i, int j) const {
    if (!Fpoints) NoStore("points");
    return Fpoints->Getij(i, j);
}

void TOutline::putPij(int i, int j, int x) {
    if (!Fpoints) NoStore("points");
    // Putij raises on a bad i or j before grow is reached, so a failed put leaves the length
    // alone.
    Fpoints->Putij(i, j, x);
    grow(i);
}

int TOutline::getRij(int i, int j) const {
    if (!FradiiXY) NoStore("radius end points");
    return i > Fn ? 0 : FradiiXY->Getij(i, j);
}

void TOutline::putRij(int i, int j, int x) {
    if (!FradiiXY) NoStore("radius end points");
    FradiiXY->Putij(i, j, x);
    grow(i);
}

// An existing target is reused with its own kind and capacity, and data passes only between stores
// that both outlines have.
void TOutline::CreateCopy(std::unique_ptr<TOutline>& another) const {
    if (!another) another = std::make_unique<TOutline>(Fmax, Fx1, Fy1, FOutlineKind, FxBar, FyBar);
    TOutline& o = *another;
    for (int i = 1; i <= Fn; ++i) {
        if (pChain && o.pChain) o.Puti(i, geti(i));
        if (Fradii && o.Fradii) o.putri(i, Fradii->geti(i));
        if (Fpoints && o.Fpoints) {
            o.putPij(i, 1, Fpoints->Getij(i, 1));
            o.putPij(i, 2, Fpoints->Getij(i, 2));
        }
        if (FradiiXY && o.FradiiXY) {
            o.putRij(i, 1, FradiiXY->Getij(i, 1));
            o.putRij(i, 2, FradiiXY->Getij(i, 2));
        }
    }
    // The loop touches positions 1 to Fn only, so a reused target that was longer needs its length
    // set outright.
    o.Fn = Fn;
    o.FhObj = FhObj;
}

void TOutline::CopyTo(std::unique_ptr<TOutline>& other) const {
    CreateCopy(other);
    other->Fclockwise = Fclockwise;
}

// Mirrors y about base/2 and keeps x: with base 100, y 30 becomes 70. A fractional base is rounded
// to even on a tie, so 100.5 also gives 70.
void TOutline::CreateCopyRefl(std::unique_ptr<TOutline>& another, double base) const {
    CopyTo(another);
    if (Fpoints && another->Fpoints)
        for (int i = 1; i <= Fn; ++i)
            another->Fpoints->Putij(i, 2, nearest(base - Fpoints->Getij(i, 2)));
}

void TOutline::TruncateRadii(int nNew) {
    if (!Fradii) NoStore("radii");
    auto r = std::make_unique<TVect>(nNew);
    // The smallest of the new length, the old length and the old vector's size limits the copy:
    // cutting 50 radii to 30 keeps 1 to 30.
    for (int i = 1; i <= nNew && i <= Fn && i <= Fradii->n(); ++i)
        r->Puti(i, Fradii->geti(i));
    Fradii = std::move(r);
    Fn = nNew;
    Fmax = nNew;
}

void TOutlineList::CopyTo(std::unique_ptr<TOutlineList>& other) const {
    if (!other) other = std::make_unique<TOutlineList>();
    other->Clear();
    for (const auto& o : *this) {
        // Starting from null makes CopyTo create a fresh outline with the source's kind and
        // capacity.
        std::unique_ptr<TOutline> copy;
        o->CopyTo(copy);
        other->Add(std::move(copy));
    }
}
