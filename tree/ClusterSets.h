#pragma once
#include "core/AddProc.h"

#include <memory>
#include <string>
#include <vector>

// The OTUs of an ordered tree by position (1 .. n): the clusters of an ultrametric tree are runs
// of consecutive positions, so a set can be kept as two positions of this shared order instead
// of n bits. An OTU may appear at several positions.
class TSetOrder {
public:
    explicit TSetOrder(std::vector<int> otuAt); // otuAt[p - 1]: the OTU at position p
    int size() const { return static_cast<int>(otuAt_.size()); }
    int otuAt(int p) const { return otuAt_[size_t(p - 1)]; }
    int largest() const { return static_cast<int>(start_.size()) - 2; } // the largest OTU
    // Is OTU i at one of the positions first .. last?
    bool holds(int i, int first, int last) const;
    // Every OTU appears at most once.
    bool distinct() const { return distinct_; }

private:
    std::vector<int> otuAt_;
    std::vector<int> start_;     // the positions of OTU i are positions_[start_[i] .. start_[i+1])
    std::vector<int> positions_; // increasing for each OTU
    bool distinct_ = true;
};

// A set of OTU numbers 1 .. n (the OTUs below one HTU of an ultrametric tree). A set is either a
// run of positions of a TSetOrder (what the ultrametric fit makes: no memory in proportion to n)
// or a set of explicit members, which it becomes when changed in a way a run cannot hold.
class TSet {
public:
    explicit TSet(int n);

    int n() const { return Fn; }
    bool geti(int i) const;
    void seti(int i, bool b);
    // The set becomes {i}.
    void SetJust(int i);
    // The set becomes the OTUs at positions first .. last of order (empty when last < first).
    void SetRun(std::shared_ptr<const TSetOrder> order, int first, int last);
    // True when every member is a member of B (so true for an empty set).
    bool SubsetOf(const TSet& B) const;
    void CopyFrom(const TSet& S);
    void Or(const TSet& S);
    bool empty() const;
    // The positions first .. last of the order when the set is a non-empty run of it.
    bool RunPositions(int& first, int& last) const;
    // The members in increasing order, each once.
    std::vector<int> Members() const;
    // The members in increasing order, each preceded by a blank.
    std::string MembersText() const;
    // Writes MembersText as one report line.
    void Print(const AddProc& add) const;

private:
    void check(int i, const char* label) const;
    void checkSize(const TSet& S) const;
    bool isRun() const { return order_ != nullptr; }
    // The members with repeats, in no particular order.
    template <class F> void forEachMember(F f) const;
    void makeExplicit();

    int Fn;
    std::shared_ptr<const TSetOrder> order_; // set while the set is a run
    int first_ = 1, last_ = 0;               // the run's positions
    std::vector<bool> Fbits;                 // explicit members: member i is bit i-1; empty = none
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
    std::vector<TSet> Fsets;
};
