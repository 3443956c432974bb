/*
 * Settles which column of a group table is the key, and what happens to specimens whose key has
 * two groups. KeyedGroupTable supplies the table; SpecimensOfTwoGroups needs that table together
 * with a match made from it, since the match refers to the table's rows by index. Both look first
 * for permission in the request, then put the question through `ask`, and raise ElmkException when
 * neither agrees. An unset `ask` counts as a no.
 */
#include "session/GroupTableChecks.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/FileMessages.h"
#include "io/GroupTable.h"
#include "session/GroupKeyColumn.h"
#include "session/ReadSteps.h"

#include <algorithm>

namespace {
constexpr size_t kListed = 10;

// Each line gets its newline in front, so the result can follow a heading directly; no lines give
// an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

// The named key column, or the one chosen for the specimens.
TGroupTable TableOfKeyColumn(const std::string& path, const TDelimitedTable& t,
                             const GroupRequest& request, const TdataList& data,
                             std::vector<std::string>& lines) {
    // A named column is taken without looking at the specimens; KeyedGroupTable tests it for
    // ambiguity afterwards.
    if (!request.keyColumn.empty())
        return NamingFile(
            path, [&] { return SelectGroupColumns(t, request.keyColumn, request.groupColumn); });
    const int group = NamingFile(path, [&] { return GroupColumnIndex(t, request.groupColumn); });
    // Ascending order matters: ChooseKeyColumn keeps the earlier of equals, and front() is the
    // leftmost column other than the group column.
    std::vector<int> candidates;
    for (int c = 0; c < int(t.header.size()); ++c)
        if (c != group) candidates.push_back(c);
    const TKeyColumnChoice choice = ChooseKeyColumn(t, candidates, group, data);
    // No column together with anyMatch means that each column that matched was ambiguous.
    if (choice.column < 0 && choice.anyMatch)
        throw ElmkException(NamedMessage(path, NoKeyColumnMessage(choice)));
    // No column matches a specimen: the first, whose rows are then listed as unmatched.
    const int key = choice.column < 0 ? candidates.front() : choice.column;
    if (choice.column >= 0) {
        const std::string line = ChosenKeyColumnLine(t, choice, candidates.front());
        if (!line.empty()) lines.push_back(line);
    }
    return NamingFile(path, [&] {
        return SelectGroupColumns(t, t.header[size_t(key)], t.header[size_t(group)]);
    });
}

std::string KeysGivenTwoGroups(const TGroupTable& table) {
    std::string list;
    // With 12 conflicts, ten are written out and ", ..." stands for the other two.
    for (size_t n = 0; n < std::min(kListed, table.conflicts.size()); ++n) {
        // The first group and its line come from the table's row c.key, the second group and its
        // line from the conflict itself.
        const TGroupConflict& c = table.conflicts[n];
        list += Format("%s'%s' ('%s' on line %d, '%s' on line %d)", list.empty() ? "" : ", ",
                       table.keys[c.key], table.groups[c.key], table.lines[c.key], c.group, c.line);
    }
    if (table.conflicts.size() > kListed) list += ", ...";
    return list;
}

} // namespace

TGroupTable KeyedGroupTable(const std::string& path, const TDelimitedTable& t,
                            const GroupRequest& request, const TdataList& data,
                            const YesNoProc& ask, std::vector<std::string>& lines) {
    TGroupTable table = TableOfKeyColumn(path, t, request, data, lines);
    // A chosen column has already passed the one-to-one test or matches nothing, so only a named
    // one is tested below, unless the request accepts shared keys.
    if (request.keyColumn.empty() || request.sharedKeys) return table;
    const TGroupKeyMatch m = MatchGroupKeys(table, data);
    if (!m.ambiguous()) return table;
    const std::string problem =
        Format("Key column '%s' matches the specimens ambiguously", table.keyColumn) +
        Joined(GroupAmbiguityLines(m, table));
    if (ask && ask(problem + "\nUse it anyway?")) return table;
    throw ElmkException(Format("Key column '%s' matches the specimens ambiguously: name a "
                               "column that matches each specimen once",
                               table.keyColumn) +
                        Joined(GroupAmbiguityLines(m, table)));
}

std::vector<bool> SpecimensOfTwoGroups(const std::string& path, const TGroupTable& table,
                                       const TGroupKeyMatch& m, const GroupRequest& request,
                                       const YesNoProc& ask, std::vector<std::string>& lines) {
    std::vector<bool> out(m.rowOf.size(), false);
    if (table.conflicts.empty()) return out;
    // One flag per table row, so that each specimen is judged by looking up its own row. A
    // negative rowOf marks a specimen without a row, which stays in.
    std::vector<bool> conflicting(table.keys.size(), false);
    for (const TGroupConflict& c : table.conflicts)
        conflicting[c.key] = true;
    int n = 0;
    for (size_t k = 0; k < m.rowOf.size(); ++k)
        if (m.rowOf[k] >= 0 && conflicting[size_t(m.rowOf[k])]) {
            out[k] = true;
            ++n;
        }
    const size_t keys = table.conflicts.size();
    // Three specimens on one such key read "3 specimens of 1 key given two groups".
    const std::string what =
        Format("%d %s of %d %s given two groups", n, n == 1 ? "specimen" : "specimens", int(keys),
               keys == 1 ? "key" : "keys");
    const std::string question =
        Format("The group table gives %d %s two groups: %s. Leave out the %d %s of %s?", int(keys),
               keys == 1 ? "key" : "keys", KeysGivenTwoGroups(table), n,
               n == 1 ? "specimen" : "specimens", keys == 1 ? "that key" : "those keys");
    // Consent is needed even when n is 0, as the conflict lies in the table and not in the
    // specimens matched.
    if (!request.dropAmbiguous && !(ask && ask(question)))
        throw ElmkException(NamedMessage(path, table.conflictMessage(table.conflicts.front())));
    lines.push_back("Left out " + what + ": " + KeysGivenTwoGroups(table));
    return out;
}
