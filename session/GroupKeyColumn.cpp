/*
 * Tries each candidate column of a delimited table as the key, matches its keys to the specimens
 * and keeps the column with the largest unambiguous match. The outcome travels in one
 * TKeyColumnChoice, from which the two message functions build either the refusal or the report
 * line without matching anything again. A column that matches no specimen leaves no trace in it.
 */
#include "session/GroupKeyColumn.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/GroupTable.h"
#include "session/SpecimenGroups.h"

#include <optional>

namespace {

// The column's table, or nothing when a row has no key.
std::optional<TGroupTable> ColumnTable(const TDelimitedTable& t, int column, int group) {
    try {
        return SelectGroupColumns(t, t.header[size_t(column)], t.header[size_t(group)]);
    } catch (const ElmkException&) {
        // Any ElmkException from the selection drops this column from the search instead of ending
        // it.
        return std::nullopt;
    }
}

std::string Plural(size_t n, const char* one, const char* many, const char* what) {
    return Format("%d %s %s", int(n), n == 1 ? one : many, what);
}

// "3 keys matched by several specimens, 1 specimen matched by several rows".
std::string AmbiguitySummary(const TGroupKeyMatch& m) {
    std::string text;
    if (!m.matchedTwice.empty())
        text = Plural(m.matchedTwice.size(), "key", "keys", "matched by several specimens");
    if (!m.onSeveralRows.empty())
        text += (text.empty() ? "" : ", ") +
                Plural(m.onSeveralRows.size(), "specimen", "specimens", "matched by several rows");
    return text;
}

} // namespace

TKeyColumnChoice ChooseKeyColumn(const TDelimitedTable& t, const std::vector<int>& candidates,
                                 int group, const TdataList& data) {
    TKeyColumnChoice choice;
    // Starting at 0 with a strict comparison keeps the earlier of equals: candidates matching 5, 8
    // and 8 specimens give the second.
    int best = 0;
    for (int c : candidates) {
        const std::optional<TGroupTable> table = ColumnTable(t, c, group);
        if (!table) continue;
        const TGroupKeyMatch m = MatchGroupKeys(*table, data);
        if (m.nMatched() == 0) continue;
        choice.anyMatch = true;
        // An ambiguous column is not chosen, however much it matches. It is recorded in short for
        // the report line and at length for the refusal, even if a later column is chosen.
        if (m.ambiguous()) {
            const std::string name = "'" + t.header[size_t(c)] + "'";
            choice.passedOver.push_back(name + " does not (" + AmbiguitySummary(m) + ")");
            choice.problems.push_back(Format("Column %s, matched to the specimens' %s:", name,
                                             m.byImage ? "image names" : "IDs"));
            for (const std::string& line : GroupAmbiguityLines(m, *table))
                choice.problems.push_back(line);
        } else if (m.nMatched() > best) {
            best = m.nMatched();
            choice.column = c;
        }
    }
    return choice;
}

std::string NoKeyColumnMessage(const TKeyColumnChoice& choice) {
    std::string message = "No column of the group table matches the specimens one to one: name "
                          "the key column";
    for (const std::string& line : choice.problems)
        message += "\n" + line;
    return message;
}

std::string ChosenKeyColumnLine(const TDelimitedTable& t, const TKeyColumnChoice& choice,
                                int firstCandidate) {
    // The choice must hold a column here, because it is used as an index into the header below.
    if (choice.column == firstCandidate && choice.passedOver.empty()) return {};
    std::string line = Format("Key column '%s' chosen: it matches the specimens one to one",
                              t.header[size_t(choice.column)]);
    for (const std::string& other : choice.passedOver)
        line += "; " + other;
    return line;
}
