#include "io/GroupTable.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <unordered_map>

namespace {

int NamedColumn(const TDelimitedTable& t, const std::string& name, const char* role) {
    const int c = t.column(name);
    if (c < 0)
        throw ElmkException(Format("The group table has no %s column '%s' (columns: %s)", role,
                                   name, t.columnList()));
    return c;
}

// The key and group columns, by name or by default.
std::pair<int, int> Columns(const TDelimitedTable& t, const std::string& keyColumn,
                            const std::string& groupColumn) {
    const int group = GroupColumnIndex(t, groupColumn);
    const int key = keyColumn.empty() ? 0 : NamedColumn(t, keyColumn, "key");
    if (key == group)
        throw ElmkException(Format("The key column and the group column are the same: '%s'",
                                   t.header[size_t(key)]));
    return {key, group};
}

} // namespace

std::string TGroupTable::conflictMessage(const TGroupConflict& c) const {
    return Format("Line %d: the key '%s' is given the group '%s' and the group '%s' on line %d",
                  c.line, keys[c.key], c.group, groups[c.key], lines[c.key]);
}

int GroupColumnIndex(const TDelimitedTable& t, const std::string& groupColumn) {
    if (t.header.size() < 2)
        throw ElmkException(Format("The group table has one column (%s): a key column and a "
                                   "group column are needed, separated by ',', ';' or a tab",
                                   t.columnList()));
    if (!groupColumn.empty()) return NamedColumn(t, groupColumn, "group");
    if (t.header.size() > 2)
        throw ElmkException(Format("The group table has %d columns: name the group column "
                                   "(columns: %s)",
                                   int(t.header.size()), t.columnList()));
    return 1;
}

TGroupTable SelectGroupColumns(const TDelimitedTable& t, const std::string& keyColumn,
                               const std::string& groupColumn) {
    const auto [key, group] = Columns(t, keyColumn, groupColumn);
    TGroupTable g;
    g.keyColumn = t.header[size_t(key)];
    g.groupColumn = t.header[size_t(group)];
    g.cells = std::make_shared<const TDelimitedTable>(t);
    std::unordered_map<std::string, size_t> seen;
    std::vector<bool> conflicting; // per key
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const std::string& k = t.rows[r][size_t(key)];
        const std::string& name = t.rows[r][size_t(group)];
        if (k.empty()) throw ElmkException(Format("Line %d: the key cell is empty", t.rowLines[r]));
        if (auto it = seen.find(k); it != seen.end()) {
            g.repeatLines[it->second].push_back(t.rowLines[r]);
            if (g.groups[it->second] != name && !conflicting[it->second]) {
                conflicting[it->second] = true;
                g.conflicts.push_back({it->second, t.rowLines[r], name});
            }
            continue;
        }
        seen.emplace(k, g.keys.size());
        g.keys.push_back(k);
        g.groups.push_back(name);
        g.lines.push_back(t.rowLines[r]);
        g.cellRows.push_back(r);
        g.repeatLines.emplace_back();
        conflicting.push_back(false);
    }
    return g;
}

TGroupTable ReadGroupTable(TextReader& f, const std::string& keyColumn,
                           const std::string& groupColumn) {
    return SelectGroupColumns(ReadDelimitedTable(f), keyColumn, groupColumn);
}
