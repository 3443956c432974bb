/*
 * Pairs the specimens of the data with the rows of a group table and turns the pairing into
 * groups. MatchGroupKeys compares names with keys and records the result as indexes into the data
 * and the table. GroupMismatchLines and GroupAmbiguityLines word what it found, and GroupSpecimens
 * numbers the groups. These three index the table with row numbers from the match, so they need
 * the same table that MatchGroupKeys was given.
 */
#include "session/SpecimenGroups.h"

#include "core/NumberFormat.h"
#include "io/VnxLandmarks.h"
#include "tree/TipMatching.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Limits the entries listed under each heading; the count in the heading is still the full one.
constexpr size_t kListed = 10;

std::string Trimmed(const std::string& s) {
    // The npos test comes first so that the second search is sure to find a character. "  A1"
    // followed by a tab gives b = 2 and last = 3, so 3 - 2 + 1 = 2 characters are kept.
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// The IDs of the specimens; blank where the reader labelled a specimen by its place.
std::vector<std::string> SpecimenIds(const TdataList& data) {
    std::vector<std::string> ids;
    for (int k = 0; k < data.Count(); ++k) {
        const std::string id = Trimmed(data[k].ID());
        // The test depends on the position: the third specimen (k = 2) is blanked for the ID "2"
        // or for RowPlaceLabel(3), while an ID "2" on the first specimen stays a name.
        const bool place = id == std::to_string(k) || id == RowPlaceLabel(k + 1);
        ids.push_back(place ? std::string() : id);
    }
    return ids;
}

// A specimen without an image name still gets an entry, an empty one, so that index k means the
// same specimen here as in the data.
std::vector<std::string> ImageStems(const TdataList& data) {
    std::vector<std::string> stems;
    for (int k = 0; k < data.Count(); ++k)
        stems.push_back(ImageStem(data[k].ImageFn()));
    return stems;
}

// One hit is enough. Blank names are skipped, so a specimen without a name can't decide which kind
// of name is used.
bool AnyMatch(const std::vector<std::string>& names,
              const std::unordered_map<std::string, size_t>& rows) {
    return std::any_of(names.begin(), names.end(),
                       [&rows](const std::string& n) { return !n.empty() && rows.count(n); });
}

// For n = 12 the line reads "12 specimens without a row in the group table (the first 10):"; up to
// 10 the bracket is left out.
std::string CountLine(size_t n, const char* one, const char* many, const char* what) {
    return Format("%d %s %s%s:", int(n), n == 1 ? one : many, what,
                  n > kListed ? Format(" (the first %d)", int(kListed)) : std::string());
}

// "1, 4, 7": the numbers plus `offset`.
std::string NumberList(const std::vector<size_t>& numbers, size_t offset) {
    std::string list;
    for (size_t k : numbers)
        list += (list.empty() ? "" : ", ") + std::to_string(k + offset);
    return list;
}

// Indexes are 0-based inside and shown 1-based, so index 4 without a name becomes "specimen 5 (no
// name)".
std::string SpecimenText(const TGroupKeyMatch& m, size_t k) {
    const std::string& name = m.specimenNames[k];
    return name.empty() ? Format("specimen %d (no name)", int(k + 1)) : Quoted(name);
}
} // namespace

int TGroupKeyMatch::nMatched() const {
    return int(std::count_if(rowOf.begin(), rowOf.end(), [](int r) { return r >= 0; }));
}

int TSpecimenGroups::nGrouped() const {
    return int(std::count_if(groupOf.begin(), groupOf.end(), [](int g) { return g >= 0; }));
}

// Specimens with group -1 are skipped, so the counts add up to nGrouped(); each group number must
// be below names.size().
std::vector<int> TSpecimenGroups::counts() const {
    std::vector<int> n(names.size(), 0);
    for (int g : groupOf)
        if (g >= 0) ++n[size_t(g)];
    return n;
}

std::string ImageStem(const std::string& image) {
    std::string name = Trimmed(image);
    const size_t slash = name.find_last_of("/\\");
    // The folder goes before the extension, otherwise a dot in a folder name could be taken for
    // the extension: "a.b/IMG_1" must give "IMG_1".
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last extension is cut, so "scan.v2.tif" gives "scan.v2". A dot in first place is
    // kept, since cutting there would leave an empty name.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

TGroupKeyMatch MatchGroupKeys(const TGroupTable& table, const TdataList& data) {
    std::unordered_map<std::string, size_t> rows;
    for (size_t r = 0; r < table.keys.size(); ++r)
        rows.emplace(table.keys[r], r);
    TGroupKeyMatch m;
    m.specimenNames = SpecimenIds(data);
    // The choice is made for the whole data set: a single matching ID keeps the IDs for all
    // specimens, and images are tried only when no ID matches. If the images match nothing either,
    // the IDs stay, so that the reports show them.
    if (!AnyMatch(m.specimenNames, rows)) {
        std::vector<std::string> stems = ImageStems(data);
        if (AnyMatch(stems, rows)) {
            m.byImage = true;
            m.specimenNames = std::move(stems);
        }
    }
    std::vector<std::vector<size_t>> specimensOfRow(table.keys.size());
    for (size_t k = 0; k < m.specimenNames.size(); ++k) {
        // A blank name is not looked up, so it can't pair with an empty key.
        const auto it = m.specimenNames[k].empty() ? rows.end() : rows.find(m.specimenNames[k]);
        if (it == rows.end()) {
            // rowOf gets one entry per specimen on both paths, which keeps it parallel to
            // specimenNames.
            m.rowOf.push_back(-1);
            m.specimensWithoutRow.push_back(k);
            continue;
        }
        m.rowOf.push_back(int(it->second));
        specimensOfRow[it->second].push_back(k);
    }
    for (size_t r = 0; r < specimensOfRow.size(); ++r) {
        if (specimensOfRow[r].empty()) m.rowsWithoutSpecimen.push_back(r);
        // If specimens 0 and 3 both carry key "A", this adds the list {0, 3}, later shown as
        // "specimens 1, 4".
        if (specimensOfRow[r].size() > 1) m.matchedTwice.push_back(specimensOfRow[r]);
    }
    // A key the table gives two groups is a conflict of its own, not a repeat.
    std::vector<bool> conflicting(table.keys.size(), false);
    for (const TGroupConflict& c : table.conflicts)
        conflicting[c.key] = true;
    // This goes by specimen, not by key: two specimens sharing a repeated key are both listed
    // here, and their key is in matchedTwice as well.
    for (size_t k = 0; k < m.rowOf.size(); ++k) {
        const int r = m.rowOf[k];
        if (r >= 0 && !table.repeatLines[size_t(r)].empty() && !conflicting[size_t(r)])
            m.onSeveralRows.push_back(k);
    }
    return m;
}

std::vector<std::string> GroupMismatchLines(const TGroupKeyMatch& m, const TGroupTable& table) {
    // freeKeys and freeNames run parallel to rowsWithoutSpecimen and specimensWithoutRow, so one n
    // serves both. Hints are drawn from these unmatched names only, so they don't point to a key
    // or specimen that already has a partner.
    std::vector<std::string> freeKeys, freeNames, lines;
    for (size_t r : m.rowsWithoutSpecimen)
        freeKeys.push_back(table.keys[r]);
    for (size_t k : m.specimensWithoutRow)
        freeNames.push_back(m.specimenNames[k]);
    if (!m.specimensWithoutRow.empty()) {
        lines.push_back(CountLine(m.specimensWithoutRow.size(), "specimen", "specimens",
                                  "without a row in the group table"));
        for (size_t n = 0; n < std::min(kListed, freeNames.size()); ++n)
            lines.push_back("  " + SpecimenText(m, m.specimensWithoutRow[n]) +
                            ClosestNameHint(freeNames[n], freeKeys));
    }
    if (!m.rowsWithoutSpecimen.empty()) {
        lines.push_back(CountLine(m.rowsWithoutSpecimen.size(), "row", "rows",
                                  "of the group table without a specimen"));
        for (size_t n = 0; n < std::min(kListed, freeKeys.size()); ++n)
            lines.push_back(Format("  %s (line %d)", Quoted(freeKeys[n]),
                                   table.lines[m.rowsWithoutSpecimen[n]]) +
                            ClosestNameHint(freeKeys[n], freeNames));
    }
    // The ambiguity lines come from their own function so that they can also be had without the
    // mismatches.
    const std::vector<std::string> ambiguity = GroupAmbiguityLines(m, table);
    lines.insert(lines.end(), ambiguity.begin(), ambiguity.end());
    return lines;
}

std::vector<std::string> GroupAmbiguityLines(const TGroupKeyMatch& m, const TGroupTable& table) {
    std::vector<std::string> lines;
    if (!m.matchedTwice.empty()) {
        lines.push_back(
            CountLine(m.matchedTwice.size(), "key", "keys", "matched by several specimens"));
        // The specimens of one entry share the same name, so the first one supplies the key; an
        // entry holds at least two.
        for (size_t n = 0; n < std::min(kListed, m.matchedTwice.size()); ++n)
            lines.push_back("  " + Quoted(m.specimenNames[m.matchedTwice[n].front()]) +
                            ": specimens " + NumberList(m.matchedTwice[n], 1));
    }
    if (!m.onSeveralRows.empty()) {
        lines.push_back(
            CountLine(m.onSeveralRows.size(), "specimen", "specimens", "matched by several rows"));
        for (size_t n = 0; n < std::min(kListed, m.onSeveralRows.size()); ++n) {
            // The cast is sound because MatchGroupKeys puts only specimens with a row >= 0 in
            // onSeveralRows.
            const size_t row = size_t(m.rowOf[m.onSeveralRows[n]]);
            // The line of the row in use comes first, then the lines that repeat its key. They are
            // file line numbers already, hence the offset 0 below.
            std::vector<size_t> rowLines = {size_t(table.lines[row])};
            for (int line : table.repeatLines[row])
                rowLines.push_back(size_t(line));
            lines.push_back("  " + SpecimenText(m, m.onSeveralRows[n]) + ": lines " +
                            NumberList(rowLines, 0));
        }
    }
    return lines;
}

TSpecimenGroups GroupSpecimens(const TGroupKeyMatch& m, const TGroupTable& table) {
    TSpecimenGroups g;
    g.column = table.groupColumn;
    g.labels = m.specimenNames;
    g.table = table.cells;
    std::unordered_map<std::string, int> index;
    // Groups are numbered as the specimens meet them: group cells "b", "a", "b" and a specimen
    // without a row give names {b, a} and groupOf {0, 1, 0, -1}.
    for (int row : m.rowOf) {
        const std::string& name = row < 0 ? std::string() : table.groups[size_t(row)];
        // Set before the group name is looked at, so a specimen with an empty group cell still has
        // its table row for the other columns. cellRows translates the key's row into the row of
        // the table as read.
        g.rows.push_back(row < 0 || !table.cells ? -1 : int(table.cellRows[size_t(row)]));
        if (name.empty()) {
            g.groupOf.push_back(-1);
            continue;
        }
        // nGroups() is read before the name is added, so a new group gets the next free index, and
        // names must grow right after. For a known name emplace returns the old index and ignores
        // the number offered.
        auto [it, added] = index.emplace(name, g.nGroups());
        if (added) g.names.push_back(name);
        g.groupOf.push_back(it->second);
    }
    return g;
}
