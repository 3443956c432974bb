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
    if (t.header.size() < 2)
        throw ElmkException(Format("The group table has one column (%s): a key column and a "
                                   "group column are needed, separated by ',', ';' or a tab",
                                   t.columnList()));
    const int key = keyColumn.empty() ? 0 : NamedColumn(t, keyColumn, "key");
    int group = 1;
    if (!groupColumn.empty())
        group = NamedColumn(t, groupColumn, "group");
    else if (t.header.size() > 2)
        throw ElmkException(Format("The group table has %d columns: name the group column "
                                   "(columns: %s)",
                                   int(t.header.size()), t.columnList()));
    if (key == group)
        throw ElmkException(Format("The key column and the group column are the same: '%s'",
                                   t.header[size_t(key)]));
    return {key, group};
}

} // namespace

TGroupTable SelectGroupColumns(const TDelimitedTable& t, const std::string& keyColumn,
                               const std::string& groupColumn) {
    const auto [key, group] = Columns(t, keyColumn, groupColumn);
    TGroupTable g;
    g.keyColumn = t.header[size_t(key)];
    g.groupColumn = t.header[size_t(group)];
    g.cells = std::make_shared<const TDelimitedTable>(t);
    std::unordered_map<std::string, size_t> seen;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const std::string& k = t.rows[r][size_t(key)];
        const std::string& name = t.rows[r][size_t(group)];
        if (k.empty()) throw ElmkException(Format("Line %d: the key cell is empty", t.rowLines[r]));
        if (auto it = seen.find(k); it != seen.end()) {
            if (g.groups[it->second] != name)
                throw ElmkException(Format("Line %d: the key '%s' is given the group '%s' and "
                                           "the group '%s' on line %d",
                                           t.rowLines[r], k, name, g.groups[it->second],
                                           g.lines[it->second]));
            continue; // the same row again
        }
        seen.emplace(k, g.keys.size());
        g.keys.push_back(k);
        g.groups.push_back(name);
        g.lines.push_back(t.rowLines[r]);
        g.cellRows.push_back(r);
    }
    return g;
}

TGroupTable ReadGroupTable(TextReader& f, const std::string& keyColumn,
                           const std::string& groupColumn) {
    return SelectGroupColumns(ReadDelimitedTable(f), keyColumn, groupColumn);
}
