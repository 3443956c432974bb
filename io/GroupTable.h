#pragma once
#include "io/DelimitedTable.h"

#include <memory>
#include <string>
#include <vector>

// The two columns of a group table that group specimens: the key, matched to the specimens,
// and the group (a species name, say).
struct TGroupTable {
    std::string keyColumn, groupColumn;
    std::vector<std::string> keys, groups; // one per row, in file order
    std::vector<int> lines;                // the file line of each row
    // The whole table, and the row of it that each row above comes from: its other columns
    // are variables of the groups.
    std::shared_ptr<const TDelimitedTable> cells;
    std::vector<size_t> cellRows;
};

// Picks the columns from the table. An empty key column is the first column; an empty group
// column is the second, which must then be the last. Raises ElmkException for a table of one
// column, a column name not in the header, the same column twice, a row without a key, and a
// key given two different groups.
TGroupTable SelectGroupColumns(const TDelimitedTable& table, const std::string& keyColumn,
                               const std::string& groupColumn);

// Reads the file and picks the columns.
TGroupTable ReadGroupTable(TextReader& f, const std::string& keyColumn,
                           const std::string& groupColumn);
