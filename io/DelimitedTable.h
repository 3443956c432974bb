#pragma once
#include "core/TextReader.h"

#include <string>
#include <vector>

// A table of text cells with a header row, as spreadsheets export it: cells separated by ',',
// ';' or a tab (the one the header row uses most, outside quotes), cells in double quotes
// (an inner quote doubled) may hold the separator, blanks around a cell are dropped, UTF-8 with
// or without a byte-order mark, any line end. Blank lines are skipped.
struct TDelimitedTable {
    char separator = ',';
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows; // each as wide as the header
    std::vector<int> rowLines;                  // the file line of each row

    // The column of that name, or -1.
    int column(const std::string& name) const;
    // The header's names quoted and separated by commas: "'a', 'b', 'c'".
    std::string columnList() const;
};

// Reads the whole table. Raises ElmkException for an empty file, a quoted cell left open, text
// after a closing quote, a row whose cell count differs from the header's, an empty or repeated
// column name.
TDelimitedTable ReadDelimitedTable(TextReader& f);

// Splits one line at the separator, with the quoting rules above; `lineNo` names the line in
// the errors.
std::vector<std::string> SplitDelimitedLine(const std::string& line, char separator, int lineNo);
