/*
 * Keeps sets of OTU numbers in two forms: a run of positions in a shared order, which needs no
 * storage per member, or one bit per OTU. Changing a single member turns a run into bits, while a
 * union keeps the run form where it can. TSetOrder answers membership for runs through an index
 * from each OTU to its positions, and TSet_matrix is a 1-based array of sets that checks the set
 * number and hands the work on.
 */
#include "tree/ClusterSets.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>

// A counting sort of positions by OTU: those of OTU i lie in positions_ from start_[i] up to, but
// not including, start_[i + 1]. For the order 2, 1, 2 start_ becomes 0, 0, 1, 3 and positions_
// becomes 2, 1, 3, so OTU 2 stands at positions 1 and 3.
TSetOrder::TSetOrder(std::vector<int> otuAt) : otuAt_(std::move(otuAt)) {
    int largest = 0;
    for (int otu : otuAt_) {
        if (otu < 1) ThrowSubscript("TSetOrder", otu);
        largest = std::max(largest, otu);
    }
    start_.assign(size_t(largest) + 2, 0);
    for (int otu : otuAt_)
        ++start_[size_t(otu) + 1];
    for (size_t i = 1; i < start_.size(); ++i) {
        // Tested while start_[i] is still a plain count; the next line turns it into an offset.
        if (start_[i] > 1) distinct_ = false;
        start_[i] += start_[i - 1];
    }
    positions_.resize(otuAt_.size());
    std::vector<int> next(start_.begin(), start_.end() - 1);
    // Going through p upwards leaves each OTU's positions ascending, which the binary search in
    // holds needs.
    for (int p = 1; p <= size(); ++p)
        positions_[size_t(next[size_t(otuAt_[size_t(p - 1)])]++)] = p;
}

bool TSetOrder::holds(int i, int first, int last) const {
    if (i < 1 || size_t(i) + 1 >= start_.size() || last < first) return false;
    auto begin = positions_.begin() + start_[size_t(i)];
    auto end = positions_.begin() + start_[size_t(i) + 1];
    // Finds the OTU's first position not before the run's start; the OTU is in the run if that
    // position is not past its end. With positions 1 and 3, the run 2 .. 2 finds 3 and fails.
    auto p = std::lower_bound(begin, end, first);
    return p != end && *p <= last;
}

// No bits are allocated yet: an empty Fbits stands for a set without members.
TSet::TSet(int n) : Fn(n) {}

void TSet::check(int i, const char* label) const {
    if (i < 1 || i > Fn) ThrowSubscript(label, i);
}

void TSet::checkSize(const TSet& S) const {
    if (S.Fn != Fn) throw ElmkException(Format("Sets of different sizes (%d, %d)", Fn, S.Fn));
}

// A run whose order repeats an OTU passes that OTU more than once, so f must tolerate repeats.
// Bits give each member once, ascending.
template <class F> void TSet::forEachMember(F f) const {
    if (isRun()) {
        for (int p = first_; p <= last_; ++p)
            f(order_->otuAt(p));
    } else {
        for (size_t k = 0; k < Fbits.size(); ++k)
            if (Fbits[k]) f(int(k) + 1);
    }
}

void TSet::makeExplicit() {
    if (!isRun()) return;
    std::vector<bool> bits(size_t(std::max(Fn, 0)), false);
    // The members are read through order_, so the bits must be complete before it is released.
    forEachMember([&](int i) { bits[size_t(i - 1)] = true; });
    order_.reset();
    Fbits = std::move(bits);
}

bool TSet::geti(int i) const {
    check(i, "TSet.geti");
    if (isRun()) return order_->holds(i, first_, last_);
    return !Fbits.empty() && Fbits[size_t(i - 1)];
}

void TSet::seti(int i, bool b) {
    check(i, "TSet.seti");
    makeExplicit();
    if (Fbits.empty()) Fbits.assign(size_t(Fn), false);
    Fbits[size_t(i - 1)] = b;
}

void TSet::SetJust(int i) {
    check(i, "TSet.SetJust");
    order_.reset();
    Fbits.assign(size_t(Fn), false);
    Fbits[size_t(i - 1)] = true;
}

void TSet::SetRun(std::shared_ptr<const TSetOrder> order, int first, int last) {
    if (!order) throw ElmkException("TSet.SetRun: no order");
    if (first <= last && (first < 1 || last > order->size()))
        ThrowSubscript("TSet.SetRun", first, last);
    // The whole order is checked, not just the run, so that its OTU numbers fit the bits if the
    // set is made explicit later.
    if (first <= last && order->largest() > Fn) check(order->largest(), "TSet.SetRun");
    order_ = std::move(order);
    first_ = first;
    last_ = last;
    Fbits.clear();
}

bool TSet::empty() const {
    if (isRun()) return last_ < first_;
    return std::find(Fbits.begin(), Fbits.end(), true) == Fbits.end();
}

bool TSet::RunPositions(int& first, int& last) const {
    if (!isRun() || last_ < first_) return false;
    first = first_;
    last = last_;
    return true;
}

bool TSet::SubsetOf(const TSet& B) const {
    if (empty()) return true;
    // Runs of one order without repeated OTUs: containment of the runs.
    if (isRun() && B.isRun() && order_ == B.order_ && order_->distinct())
        return first_ >= B.first_ && last_ <= B.last_;
    // With repeated OTUs, runs at different positions can hold the same members, so they are
    // compared one by one. B may be a smaller set; testing i against its size first keeps geti
    // from throwing.
    bool subset = true;
    forEachMember([&](int i) {
        if (subset && !(i <= B.Fn && B.geti(i))) subset = false;
    });
    return subset;
}

void TSet::CopyFrom(const TSet& S) {
    checkSize(S);
    order_ = S.order_;
    first_ = S.first_;
    last_ = S.last_;
    Fbits = S.Fbits;
}

void TSet::Or(const TSet& S) {
    checkSize(S);
    // Empty sets are dealt with first because an empty run may carry arbitrary ends, which would
    // spoil the merge below.
    if (S.empty()) return;
    if (empty()) {
        CopyFrom(S);
        return;
    }
    // Overlapping or adjacent runs of one order make one run.
    if (isRun() && S.isRun() && order_ == S.order_ && S.first_ <= last_ + 1 &&
        S.last_ >= first_ - 1) {
        // Runs 2 .. 4 and 5 .. 7 become 2 .. 7, whereas 2 .. 4 and 6 .. 7 leave a gap and go on to
        // the bits.
        first_ = std::min(first_, S.first_);
        last_ = std::max(last_, S.last_);
        return;
    }
    makeExplicit();
    if (Fbits.empty()) Fbits.assign(size_t(Fn), false);
    S.forEachMember([&](int i) { Fbits[size_t(i - 1)] = true; });
}

std::vector<int> TSet::Members() const {
    std::vector<int> members;
    forEachMember([&](int i) { members.push_back(i); });
    // Runs come in the order's sequence, perhaps with repeats; bits are already ascending and
    // unique.
    if (isRun()) {
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
    }
    return members;
}

std::string TSet::MembersText() const {
    std::string text;
    char digits[16];
    for (int i : Members()) {
        text += ' ';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
    }
    return text;
}

void TSet::Print(const AddProc& add) const {
    if (add) add(Format("%s", MembersText()));
}

TSet_matrix::TSet_matrix(int nSets, int nOTUs)
    : FnSets(nSets), FnOTUs(nOTUs), Fsets(size_t(std::max(nSets, 0)), TSet(nOTUs)) {}

size_t TSet_matrix::index(int i, const char* label) const {
    if (i < 1 || i > FnSets) ThrowSubscript(label, i);
    return size_t(i - 1);
}

TSet& TSet_matrix::Geti(int i) {
    return Fsets[index(i, "TSet_matrix.Geti")];
}
const TSet& TSet_matrix::Geti(int i) const {
    return Fsets[index(i, "TSet_matrix.Geti")];
}

void TSet_matrix::Seti(int i, const TSet& S) {
    Fsets[index(i, "TSet_matrix.Seti")].CopyFrom(S);
}

void TSet_matrix::Addi(int i, const TSet& S) {
    Fsets[index(i, "TSet_matrix.Addi")].Or(S);
}

// True when S lies inside set i, not the other way round.
bool TSet_matrix::within(int i, const TSet& S) const {
    return S.SubsetOf(Fsets[index(i, "TSet_matrix.within")]);
}

void TSet_matrix::print(const AddProc& add) const {
    if (!add) return;
    for (int i = 1; i <= FnSets; ++i)
        add(Format("%3d: %s", i, Fsets[size_t(i - 1)].MembersText()));
}
