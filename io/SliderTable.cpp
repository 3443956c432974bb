#include "io/SliderTable.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <map>

namespace {
// The line's cells, split at commas, semicolons, tabs and blanks.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == ',' || c == ';' || c == '\t' || c == ' ') {
            if (!cell.empty()) cells.push_back(cell);
            cell.clear();
            continue;
        }
        cell += c;
    }
    if (!cell.empty()) cells.push_back(cell);
    return cells;
}

std::string Unquoted(const std::string& s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

bool IsDigits(const std::string& s) {
    const std::string t = Unquoted(s);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}

bool IsNumber(const std::string& s, int& v) {
    return IsDigits(s) && TryStrToInt(Unquoted(s), v) && v >= 1;
}

// A header row names its columns: a first row with a cell that is no number at all.
bool IsHeader(const std::vector<std::string>& cells) {
    for (const std::string& c : cells)
        if (!IsDigits(c)) return true;
    return false;
}
} // namespace

std::vector<TSliderRow> ReadSliderTable(TextReader& f) {
    std::vector<TSliderRow> rows;
    std::map<int, int> slides; // point -> line
    std::string line;
    bool first = true;
    while (!f.eof()) {
        f.readLine(line);
        if (f.lineNo() == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const std::vector<std::string> cells = Cells(line);
        if (cells.empty()) continue;
        TSliderRow r;
        r.line = f.lineNo();
        const bool numbers = cells.size() == 3 && IsNumber(cells[0], r.before) &&
                             IsNumber(cells[1], r.slide) && IsNumber(cells[2], r.after);
        if (!numbers && first && IsHeader(cells)) {
            first = false; // a header
            continue;
        }
        first = false;
        if (!numbers)
            throw ElmkException(Format("Line %d: a slider is three point numbers (before, slide, "
                                       "after): %s",
                                       r.line, line));
        if (r.before == r.slide || r.after == r.slide || r.before == r.after)
            throw ElmkException(
                Format("Line %d: a slider needs three different points: %s", r.line, line));
        if (auto [it, added] = slides.emplace(r.slide, r.line); !added)
            throw ElmkException(
                Format("Line %d: point %d slides twice (line %d)", r.line, r.slide, it->second));
        rows.push_back(r);
    }
    if (rows.empty()) throw ElmkException("The slider table has no sliders");
    return rows;
}

void CheckSliderPoints(const std::vector<TSliderRow>& rows, int nPoints) {
    for (const TSliderRow& r : rows)
        for (int p : {r.before, r.slide, r.after})
            if (p > nPoints)
                throw ElmkException(Format("Line %d: point %d is not in the data (points 1 to %d)",
                                           r.line, p, nPoints));
}
