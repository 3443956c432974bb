#pragma once
#include <string>
#include <vector>

// The names of a result table as its CSV file shows them: a header row of column names and a
// first column of row labels (specimen, group or HTU names). Rows that are nodes of a tree also
// carry the node's number as R's ape package numbers it (tips 1 .. n in the tree's order, then
// the internal nodes from n + 1 at the root in preorder), written in a column "node" after the
// labels; 0 stands for a row that is no node of the tree and is written "NA".
struct TTableNames {
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    std::vector<int> nodes; // empty: no node column
};

// "1X", "1Y", "2X", "2Y", ... for p points of k coordinates (k = 2 or 3; "Z" third).
std::vector<std::string> CoordColumnNames(int p, int k);
// Names "<prefix>1" .. "<prefix>count" ("PC1", "PC2", ...).
std::vector<std::string> NumberedNames(const std::string& prefix, int count);
