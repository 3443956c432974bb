#pragma once
#include "core/AddProc.h"

#include <memory>
#include <string>
#include <vector>

// A set of OTU numbers 1 .. n (the OTUs below one HTU of an ultrametric tree).
class TSet {
public:
    explicit TSet(int n);

    int n() const { return Fn; }
    bool geti(int i) const;
    void seti(int i, bool b);
    // The set becomes {i}.
    void SetJust(int i);
    // True when every member is a member of B (so true for an empty set).
    bool SubsetOf(const TSet& B) const;
    void CopyFrom(const TSet& S);
    void Or(const TSet& S);
    // The members in increasing order, each preceded by a blank.
    std::string MembersText() const;
    // Writes MembersText as one report line.
    void Print(const AddProc& add) const;

private:
    void check(int i, const char* label) const;
    void checkSize(const TSet& S) const;

    int Fn;
    std::vector<bool> Fbits; // member i is bit i-1
};

// One set per HTU, sets 1 .. nSets; owns its sets.
class TSet_matrix {
public:
    TSet_matrix(int nSets, int nOTUs);

    int nSets() const { return FnSets; }
    int nOTUs() const { return FnOTUs; }
    // Set i itself, not a copy.
    TSet& Geti(int i);
    const TSet& Geti(int i) const;
    // Set i becomes equal to S.
    void Seti(int i, const TSet& S);
    // Adds the members of S to set i.
    void Addi(int i, const TSet& S);
    // Is S a subset of set i.
    bool within(int i, const TSet& S) const;
    // One line per set: "%3d: %s" with the set's number and members.
    void print(const AddProc& add) const;

private:
    size_t index(int i, const char* label) const;

    int FnSets;
    int FnOTUs;
    std::vector<std::unique_ptr<TSet>> Fsets;
};
