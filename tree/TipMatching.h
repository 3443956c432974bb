#pragma once
#include "core/Tmatrix.h"

#include <string>
#include <utility>
#include <vector>

// How the tips of a tree are matched to the specimens of the data. The OTU numbers stay the
// data's order (OTU k is specimen k) whatever the order of the tips.
enum class TTipMatchKind {
    Number,    // the tips are OTU numbers
    Name,      // every name matched exactly
    NameLoose, // some names matched only ignoring case and taking '_' for a blank
};

struct TTipMatch {
    TTipMatchKind kind = TTipMatchKind::Number;
    bool viaTranslate = false;       // the tips are TRANSLATE numbers standing for the names
    bool translateReordered = false; // ... and those numbers are not the specimens' numbers
    std::vector<int> otu;            // per tip (tree order): its OTU number; by name 0 for none
    std::vector<std::string> names;  // per tip: the name it stands for (or its number)
    // What keeps the tree from matching the data. Tips without a specimen may be pruned; the
    // other problems never go away.
    std::vector<size_t> tipsWithoutSpecimen;                       // tip indexes
    std::vector<int> specimensWithoutTip;                          // OTU numbers
    std::vector<std::pair<int, std::vector<size_t>>> matchedTwice; // OTU, its tips
    std::vector<std::pair<size_t, std::vector<int>>> ambiguous;    // tip, the OTUs of its name

    bool byName() const { return kind != TTipMatchKind::Number; }
    // Everything matches, once the tips without a specimen are dropped.
    bool matchesWhenPruned() const {
        return specimensWithoutTip.empty() && matchedTwice.empty() && ambiguous.empty();
    }
};

// Matches tips (their labels in tree order) to specimens (their names in data order; an empty
// name for a specimen without one).
//  - Tips that are all OTU numbers: with a TRANSLATE list of which some names are specimen
//    names, the names are matched; otherwise the numbers are the OTU numbers.
//  - Otherwise the labels are names: a name matches the specimen of the same name, else the one
//    whose name is the same ignoring case and taking '_' and blank as the same.
// In the number case only the tips numbered above the specimens are reported (as tips without
// a specimen); count and duplicate checks stay with the tree's own messages.
TTipMatch MatchTips(const std::vector<std::string>& tips, const TStringList* translate,
                    const std::vector<std::string>& specimens);

// Matches names (in tree order) to specimens, never taking them for numbers.
TTipMatch MatchTipNames(const std::vector<std::string>& names,
                        const std::vector<std::string>& specimens);

// The error that lists what does not match: tips without a specimen and specimens without a
// tip (the first 10 of each, with their counts, each with the closest name of the other side
// when it is within two edits), specimens matched by several tips, names of several specimens.
std::string TipMismatchMessage(const TTipMatch& match, const std::vector<std::string>& specimens);

// " (did you mean 'x'?)" for the candidate closest to the name (loosely compared) when it is
// within two edits; otherwise empty.
std::string ClosestNameHint(const std::string& name, const std::vector<std::string>& candidates);

// The number of single-character insertions, deletions and substitutions that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b);
// The key of the loose comparison: lower case, '_' as a blank.
std::string LooseName(const std::string& name);
