#include "tree/ClusterSets.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

TSet::TSet(int n) : Fn(n), Fbits(static_cast<size_t>(std::max(n, 0)), false) {}

void TSet::check(int i, const char* label) const {
    if (i < 1 || i > Fn) ThrowSubscript(label, i);
}

void TSet::checkSize(const TSet& S) const {
    if (S.Fn != Fn) throw ElmkException(Format("Sets of different sizes (%d, %d)", Fn, S.Fn));
}

bool TSet::geti(int i) const {
    check(i, "TSet.geti");
    return Fbits[size_t(i - 1)];
}

void TSet::seti(int i, bool b) {
    check(i, "TSet.seti");
    Fbits[size_t(i - 1)] = b;
}

void TSet::SetJust(int i) {
    check(i, "TSet.SetJust");
    Fbits.assign(Fbits.size(), false);
    Fbits[size_t(i - 1)] = true;
}

bool TSet::SubsetOf(const TSet& B) const {
    for (int i = 1; i <= Fn; ++i)
        if (Fbits[size_t(i - 1)] && !(i <= B.Fn && B.Fbits[size_t(i - 1)])) return false;
    return true;
}

void TSet::CopyFrom(const TSet& S) {
    checkSize(S);
    Fbits = S.Fbits;
}

void TSet::Or(const TSet& S) {
    checkSize(S);
    for (size_t k = 0; k < Fbits.size(); ++k)
        if (S.Fbits[k]) Fbits[k] = true;
}

std::string TSet::MembersText() const {
    std::string text;
    for (int i = 1; i <= Fn; ++i)
        if (Fbits[size_t(i - 1)]) text += " " + std::to_string(i);
    return text;
}

void TSet::Print(const AddProc& add) const {
    if (add) add(Format("%s", MembersText()));
}

TSet_matrix::TSet_matrix(int nSets, int nOTUs) : FnSets(nSets), FnOTUs(nOTUs) {
    Fsets.reserve(static_cast<size_t>(std::max(nSets, 0)));
    for (int i = 0; i < nSets; ++i)
        Fsets.push_back(std::make_unique<TSet>(nOTUs));
}

size_t TSet_matrix::index(int i, const char* label) const {
    if (i < 1 || i > FnSets) ThrowSubscript(label, i);
    return size_t(i - 1);
}

TSet& TSet_matrix::Geti(int i) {
    return *Fsets[index(i, "TSet_matrix.Geti")];
}
const TSet& TSet_matrix::Geti(int i) const {
    return *Fsets[index(i, "TSet_matrix.Geti")];
}

void TSet_matrix::Seti(int i, const TSet& S) {
    Fsets[index(i, "TSet_matrix.Seti")]->CopyFrom(S);
}

void TSet_matrix::Addi(int i, const TSet& S) {
    Fsets[index(i, "TSet_matrix.Addi")]->Or(S);
}

bool TSet_matrix::within(int i, const TSet& S) const {
    return S.SubsetOf(*Fsets[index(i, "TSet_matrix.within")]);
}

void TSet_matrix::print(const AddProc& add) const {
    if (!add) return;
    for (int i = 1; i <= FnSets; ++i)
        add(Format("%3d: %s", i, Fsets[size_t(i - 1)]->MembersText()));
}
