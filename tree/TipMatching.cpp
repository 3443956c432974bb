/*
 * Matches the tips of a tree to the specimens of the data and words the error when they do not
 * fit. MatchTips picks the way: tips that are all numbers go through the TRANSLATE names if at
 * least one of those finds a specimen, else they count as specimen numbers; other tips are
 * compared by name. MatchNames records the outcome in a TTipMatch with the help of a NameMatcher,
 * and TipMismatchMessage turns its lists into text. Specimen numbers start at 1, tip indexes at 0,
 * and an otu of 0 means no match.
 */
#include "tree/TipMatching.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace {
// Names and tips listed in an error, at most.
constexpr size_t kListed = 10;

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The digit test keeps out signs and decimals, so "-1" and "2.0" are names; 0 is refused because
// OTUs count from 1.
bool IsOTUNumber(const std::string& label, int& number) {
    if (label.empty() || !std::all_of(label.begin(), label.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return false;
    return TryStrToInt(label, number) && number >= 1;
}

using NameIndex = std::unordered_map<std::string, std::vector<int>>;

// The name each numbered tip stands for in the TRANSLATE list, or its number.
std::vector<std::string> TranslatedNames(const std::vector<std::string>& tips,
                                         const std::vector<int>& numbers,
                                         const TStringList& translate) {
    // Starting from the tips' own text leaves a tip without a TRANSLATE entry as its number. Each
    // number must be at least 1, or k - 1 would wrap.
    std::vector<std::string> names(tips);
    for (size_t i = 0; i < tips.size(); ++i) {
        size_t k = size_t(numbers[i]);
        if (k <= translate.size() && !translate[k - 1].empty()) names[i] = translate[k - 1];
    }
    return names;
}

// Looks up specimens by trimmed name, first as written, then by LooseName. Each entry lists the
// numbers of the specimens with that key, in the data's order; unnamed specimens are in neither
// index.
class NameMatcher {
public:
    explicit NameMatcher(const std::vector<std::string>& specimens) {
        for (size_t k = 0; k < specimens.size(); ++k) {
            std::string name = Trimmed(specimens[k]);
            if (name.empty()) continue;
            exact_[name].push_back(int(k + 1));
            loose_[LooseName(name)].push_back(int(k + 1));
        }
    }
    bool anyName() const { return !exact_.empty(); }

    // The OTUs of the name; `loose` tells whether it took the loose comparison.
    const std::vector<int>* find(const std::string& tip, bool& loose) const {
        const std::string name = Trimmed(tip);
        loose = false;
        // An exact hit wins over the loose index: with specimens "Pan_a" and "pan a", the tip
        // "Pan_a" finds only the first, while "PAN A" finds both and is ambiguous.
        if (auto it = exact_.find(name); it != exact_.end()) return &it->second;
        loose = true;
        if (auto it = loose_.find(LooseName(name)); it != loose_.end()) return &it->second;
        return nullptr;
    }

private:
    NameIndex exact_, loose_;
};

// m.names must be set and m.otu filled with one 0 per name before the call; names without exactly
// one specimen keep that 0.
void MatchNames(TTipMatch& m, const NameMatcher& matcher, size_t nSpecimens) {
    std::vector<std::vector<size_t>> claimed(nSpecimens + 1);
    bool anyLoose = false;
    for (size_t i = 0; i < m.names.size(); ++i) {
        bool loose = false;
        const std::vector<int>* hits = matcher.find(m.names[i], loose);
        if (!hits) {
            m.tipsWithoutSpecimen.push_back(i);
        } else if (hits->size() > 1) {
            // No specimen is claimed here, so the specimens sharing the name can also end up in
            // specimensWithoutTip.
            m.ambiguous.push_back({i, *hits});
        } else {
            m.otu[i] = hits->front();
            claimed[size_t(m.otu[i])].push_back(i);
            anyLoose = anyLoose || loose;
        }
    }
    for (size_t k = 1; k <= nSpecimens; ++k) {
        if (claimed[k].empty()) m.specimensWithoutTip.push_back(int(k));
        if (claimed[k].size() > 1) m.matchedTwice.push_back({int(k), claimed[k]});
    }
    m.kind = anyLoose ? TTipMatchKind::NameLoose : TTipMatchKind::Name;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string SpecimenText(const std::vector<std::string>& specimens, int k) {
    std::string name = Trimmed(specimens[size_t(k - 1)]);
    return name.empty() ? Format("specimen %d (no name)", k) : Quoted(name);
}

// " (did you mean 'x'?)" for the closest of the candidates within two edits, else empty.
std::string Hint(const std::string& name, const std::vector<std::string>& candidates) {
    const std::string key = LooseName(Trimmed(name));
    // Starting at 3 admits distances 0 to 2; the strict comparison below keeps the first of
    // equally close candidates. Case and underscores cost nothing: "Homo_sapien" is 1 edit from
    // "homo sapiens".
    size_t best = 3;
    const std::string* closest = nullptr;
    for (const std::string& c : candidates) {
        const std::string t = Trimmed(c);
        if (t.empty()) continue;
        size_t d = EditDistance(key, LooseName(t));
        if (d < best) {
            best = d;
            closest = &c;
        }
    }
    return closest ? " (did you mean " + Quoted(Trimmed(*closest)) + "?)" : std::string();
}

// The names that several specimens share, in the data's order, with their counts.
std::vector<std::pair<std::string, int>> SharedNames(const std::vector<std::string>& specimens) {
    std::unordered_map<std::string, int> count;
    for (const std::string& s : specimens)
        if (const std::string name = Trimmed(s); !name.empty()) ++count[name];
    std::vector<std::pair<std::string, int>> shared;
    for (const std::string& s : specimens) {
        const std::string name = Trimmed(s);
        auto it = count.find(name);
        if (it == count.end() || it->second < 2) continue;
        shared.push_back({name, it->second});
        // Erasing the entry reports a name once, at its first place in the data: A, B, A gives
        // only A with 2.
        count.erase(it);
    }
    return shared;
}

// " (7 specimens)" after a name that several specimens share.
std::string SharedCount(const std::vector<std::pair<std::string, int>>& shared,
                        const std::string& name) {
    for (const auto& [n, count] : shared)
        if (n == name) return Format(" (%d specimens)", count);
    return {};
}

std::string CountLine(size_t n, const char* one, const char* many, const char* what) {
    return Format("%d %s %s%s:", int(n), n == 1 ? one : many, what,
                  n > kListed ? Format(" (the first %d)", int(kListed)) : std::string());
}
} // namespace

// Turns "Homo_Sapiens" into "homo sapiens". Outer blanks stay, so the callers here trim first. The
// cast keeps tolower defined for bytes above 127.
std::string LooseName(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = c == '_' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string ClosestNameHint(const std::string& name, const std::vector<std::string>& candidates) {
    return Hint(name, candidates);
}

// Counts the insertions, deletions and substitutions of single bytes that turn a into b, keeping
// one row of the table: before step i, row[j] is the distance from the first i - 1 bytes of a to
// the first j of b. "cat" to "cut" gives 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, as it is the diagonal for the next
            // j.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

TTipMatch MatchTips(const std::vector<std::string>& tips, const TStringList* translate,
                    const std::vector<std::string>& specimens) {
    TTipMatch m;
    m.otu.assign(tips.size(), 0);
    m.names = tips;
    const NameMatcher matcher(specimens);
    std::vector<int> numbers(tips.size(), 0);
    bool allNumbers = !tips.empty();
    for (size_t i = 0; i < tips.size() && allNumbers; ++i)
        allNumbers = IsOTUNumber(Trimmed(tips[i]), numbers[i]);

    if (allNumbers) {
        if (translate && matcher.anyName()) {
            std::vector<std::string> names = TranslatedNames(tips, numbers, *translate);
            bool anyMatch = false;
            for (const std::string& name : names) {
                bool loose = false;
                // One name found settles it for the TRANSLATE names; tips that still find no
                // specimen are then reported, not read as numbers.
                anyMatch = anyMatch || matcher.find(name, loose);
            }
            if (anyMatch) {
                m.names = std::move(names);
                m.viaTranslate = true;
                MatchNames(m, matcher, specimens.size());
                // With 1 = B and 2 = A in the list and specimens A, B, otu becomes 2, 1 and the
                // flag is set. An unmatched tip sets it too, its otu being 0 and its number at
                // least 1.
                for (size_t i = 0; i < tips.size(); ++i)
                    m.translateReordered = m.translateReordered || m.otu[i] != numbers[i];
                return m;
            }
        }
        // The numbers stand as they are. With specimens given, tips numbered above their count are
        // listed as having none; matchedTwice and specimensWithoutTip are not filled on this path.
        m.kind = TTipMatchKind::Number;
        m.otu = numbers;
        if (!specimens.empty())
            for (size_t i = 0; i < tips.size(); ++i)
                if (size_t(numbers[i]) > specimens.size()) m.tipsWithoutSpecimen.push_back(i);
        return m;
    }
    MatchNames(m, matcher, specimens.size());
    return m;
}

TTipMatch MatchTipNames(const std::vector<std::string>& names,
                        const std::vector<std::string>& specimens) {
    TTipMatch m;
    m.otu.assign(names.size(), 0);
    m.names = names;
    MatchNames(m, NameMatcher(specimens), specimens.size());
    return m;
}

// specimens must be the list the match was made with, since the numbers in m index it.
std::string TipMismatchMessage(const TTipMatch& m, const std::vector<std::string>& specimens) {
    // These run parallel to m's two lists, so one index serves both. Hints draw on these leftovers
    // only, so a name already matched is not suggested.
    std::vector<std::string> freeTips, freeSpecimens;
    for (size_t i : m.tipsWithoutSpecimen)
        freeTips.push_back(m.names[i]);
    for (int k : m.specimensWithoutTip)
        freeSpecimens.push_back(specimens[size_t(k - 1)]);

    std::string text = "The tips of the tree do not match the specimens of the data.";
    auto line = [&text](const std::string& s) { text += "\n" + s; };
    if (!m.tipsWithoutSpecimen.empty()) {
        line(CountLine(m.tipsWithoutSpecimen.size(), "tip", "tips", "without a specimen"));
        for (size_t n = 0; n < std::min(kListed, freeTips.size()); ++n)
            line("  " + Quoted(freeTips[n]) + Hint(freeTips[n], freeSpecimens));
    }
    const std::vector<std::pair<std::string, int>> shared = SharedNames(specimens);
    if (!m.specimensWithoutTip.empty()) {
        line(CountLine(m.specimensWithoutTip.size(), "specimen", "specimens", "without a tip"));
        // A shared name is listed once.
        std::vector<std::string> listed;
        // A repeated name does not use up one of the kListed lines, while unnamed specimens each
        // take one. The count above is of specimens, so 7 that share a name show as 7 with a
        // single line below.
        for (size_t n = 0; n < freeSpecimens.size() && listed.size() < kListed; ++n) {
            const std::string name = Trimmed(freeSpecimens[n]);
            if (!name.empty() && std::find(listed.begin(), listed.end(), name) != listed.end())
                continue;
            listed.push_back(name);
            line("  " + SpecimenText(specimens, m.specimensWithoutTip[n]) +
                 SharedCount(shared, name) + Hint(freeSpecimens[n], freeTips));
        }
    }
    for (const auto& [k, tips] : m.matchedTwice) {
        std::string names;
        for (size_t i : tips)
            names += (names.empty() ? "" : ", ") + Quoted(m.names[i]);
        line(Format("Specimen %s is matched by %d tips: %s", SpecimenText(specimens, k),
                    int(tips.size()), names));
    }
    for (const auto& [i, otus] : m.ambiguous) {
        std::string numbers;
        for (int k : otus)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(k);
        line(
            Format("Tip %s names %d specimens: %s", Quoted(m.names[i]), int(otus.size()), numbers));
    }
    if (!shared.empty()) {
        line(CountLine(shared.size(), "name is", "names are", "shared by several specimens"));
        for (size_t n = 0; n < std::min(kListed, shared.size()); ++n)
            line(Format("  %s: %d specimens", Quoted(shared[n].first), shared[n].second));
        line("A tip stands for one specimen: give each specimen a name of its own, or average "
             "the specimens of each name with a group table (--groups FILE).");
    }
    return text;
}
