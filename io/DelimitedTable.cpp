#include "io/DelimitedTable.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <array>

namespace {

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The separator the header uses most outside quotes; ties go to the tab, then ';'.
char FindSeparator(const std::string& header) {
    std::array<int, 3> counts{};
    const std::array<char, 3> separators{'\t', ';', ','};
    bool quoted = false;
    for (char c : header) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (size_t k = 0; k < separators.size(); ++k)
            if (c == separators[k]) ++counts[k];
    }
    const size_t best = size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return counts[best] > 0 ? separators[best] : ',';
}

// One cell starting at `pos` (after blanks); `pos` ends on the separator or the line's end.
std::string QuotedCell(const std::string& line, size_t& pos, char separator, int lineNo) {
    std::string cell;
    ++pos; // the opening quote
    for (;;) {
        if (pos >= line.size())
            throw ElmkException(Format("Line %d: a quoted cell is not closed", lineNo));
        const char c = line[pos++];
        if (c != '"') {
            cell += c;
            continue;
        }
        if (pos < line.size() && line[pos] == '"') {
            cell += '"';
            ++pos;
            continue;
        }
        break;
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t') && line[pos] != separator)
        ++pos;
    if (pos < line.size() && line[pos] != separator)
        throw ElmkException(Format("Line %d: text after the closing quote of a cell", lineNo));
    return cell;
}

} // namespace

std::vector<std::string> SplitDelimitedLine(const std::string& line, char separator, int lineNo) {
    std::vector<std::string> cells;
    size_t pos = 0;
    for (;;) {
        size_t start = pos;
        while (start < line.size() && line[start] == ' ' && separator != ' ')
            ++start;
        if (start < line.size() && line[start] == '"') {
            pos = start;
            cells.push_back(QuotedCell(line, pos, separator, lineNo));
        } else {
            pos = std::min(line.find(separator, start), line.size());
            cells.push_back(Trimmed(line.substr(start, pos - start)));
        }
        if (pos >= line.size()) return cells;
        ++pos; // the separator
    }
}

int TDelimitedTable::column(const std::string& name) const {
    const auto it = std::find(header.begin(), header.end(), name);
    return it == header.end() ? -1 : int(it - header.begin());
}

std::string TDelimitedTable::columnList() const {
    std::string list;
    for (const std::string& h : header)
        list += (list.empty() ? "'" : ", '") + h + "'";
    return list;
}

TDelimitedTable ReadDelimitedTable(TextReader& f) {
    TDelimitedTable t;
    std::string line;
    while (!f.eof()) {
        f.readLine(line);
        if (t.header.empty() && f.lineNo() == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (IsBlank(line)) continue;
        if (t.header.empty()) {
            t.separator = FindSeparator(line);
            t.header = SplitDelimitedLine(line, t.separator, f.lineNo());
            for (size_t k = 0; k < t.header.size(); ++k) {
                if (t.header[k].empty())
                    throw ElmkException(
                        Format("Line %d: column %d has no name", f.lineNo(), int(k + 1)));
                if (std::find(t.header.begin(), t.header.begin() + long(k), t.header[k]) !=
                    t.header.begin() + long(k))
                    throw ElmkException(Format("Line %d: the column name '%s' is given twice",
                                               f.lineNo(), t.header[k]));
            }
            continue;
        }
        std::vector<std::string> cells = SplitDelimitedLine(line, t.separator, f.lineNo());
        if (cells.size() != t.header.size())
            throw ElmkException(Format("Line %d has %d cells; the header has %d", f.lineNo(),
                                       int(cells.size()), int(t.header.size())));
        t.rows.push_back(std::move(cells));
        t.rowLines.push_back(f.lineNo());
    }
    if (t.header.empty()) throw ElmkException("The table is empty: a header row is expected");
    return t;
}
