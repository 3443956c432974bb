#pragma once
#include "io/DelimitedTable.h"

#include <memory>
#include <string>
#include <vector>

// A key whose later row gives it another group than its first row.
struct TGroupConflict {
    size_t key = 0;    // index into the keys
    int line = 0;      // the file line of the later row
    std::string group; // the later row's group
};

// The two columns of a group table that group specimens: the key, matched to the specimens,
// and the group (a species name, say).
struct TGroupTable {
    std::string keyColumn, groupColumn;
    std::vector<std::string> keys, groups;     // one per key, in file order of its first row
    std::vector<int> lines;                    // the file line of each key's first row
    std::vector<std::vector<int>> repeatLines; // per key: the lines of its later rows
    std::vector<TGroupConflict> conflicts;     // keys given two groups, the first such row each

    // "Line 4: the key 'x' is given the group 'C' and the group 'A' on line 2".
    // The whole table, and the row of it that each key's first row is: its other columns are
    // variables of the groups.
    std::shared_ptr<const TDelimitedTable> cells;
    std::vector<size_t> cellRows;

    std::string conflictMessage(const TGroupConflict& c) const;
};

// Picks the columns from the table. An empty key column is the first column; an empty group
// column is the second, which must then be the last. Raises ElmkException for a table of one
// column, a column name not in the header, the same column twice and a row without a key. A key
// on several rows is one key; the rows giving it another group are kept as conflicts.
TGroupTable SelectGroupColumns(const TDelimitedTable& table, const std::string& keyColumn,
                               const std::string& groupColumn);

// The group column's index, named or by default, as SelectGroupColumns takes it.
int GroupColumnIndex(const TDelimitedTable& table, const std::string& groupColumn);

// Reads the file and picks the columns.
TGroupTable ReadGroupTable(TextReader& f, const std::string& keyColumn,
                           const std::string& groupColumn);
