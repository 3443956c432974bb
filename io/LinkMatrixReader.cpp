#include "io/LinkMatrixReader.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/Tokens.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

bool IsSkippedLine(const std::string& line) {
    return IsBlankLine(line) || line.front() == '"' || line.front() == '\'';
}

// A count item with an optional trailing L.
int CountItem(const std::string& item, bool& labels) {
    labels = item.size() > 1 && (item.back() == 'L' || item.back() == 'l');
    int n = StrToInt(labels ? std::string_view(item).substr(0, item.size() - 1) : item);
    if (n < 0) throw ElmkException("Bad format for VNX header line.");
    return n;
}

void SkipLabels(TextReader& f, long long count) {
    std::vector<std::string> tokens;
    long long seen = 0;
    while (seen < count && !f.eof()) {
        SplitTokensInto(f.readLine(), ' ', tokens);
        seen += static_cast<long long>(tokens.size());
    }
}

// The number reader of text files: a point as decimal character, whatever the setting.
bool ReadNumber(const std::string& item, double& v) {
    const char* first = item.data() + (!item.empty() && item[0] == '+' ? 1 : 0);
    const char* last = item.data() + item.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    return ec == std::errc() && ptr == last && std::isfinite(v);
}

} // namespace

bool ReadLinkMatrix(TextReader& f, std::unique_ptr<Tmatrix>& matrix, const std::string& name,
                    int requiredCols) {
    matrix.reset();
    std::string line;
    do {
        if (f.eof()) return false;
        line = f.readLine();
    } while (IsSkippedLine(line));
    std::vector<std::string> items;
    SplitTokensInto(line, ' ', items);
    items.resize(std::max<size_t>(items.size(), 4));
    if (items[0] != "1") throw ElmkException(name + ": Must be Varnex matrix type = 1");
    bool rowLabels, colLabels;
    int nRows = CountItem(items[1], rowLabels);
    int nCols = CountItem(items[2], colLabels);
    if (nCols != requiredCols)
        throw ElmkException(
            Format(name + " file must have just %d columns - not %d.", requiredCols, nCols));
    if (items[3] != "0") throw ElmkException("No misssing values permitted.");
    if (rowLabels) SkipLabels(f, nRows);
    if (colLabels) SkipLabels(f, nCols);

    // Values are collected first so that the matrix is only as large as the file justifies.
    std::vector<std::int32_t> values;
    std::string item;
    for (int i = 1; i <= nRows; ++i) {
        for (int j = 1; j <= nCols; ++j) {
            if (!f.readItem(item))
                throw ElmkException(
                    Format(name + ": EOF in trying to read row %d, column %d.", i, j));
            double v;
            if (!ReadNumber(item, v))
                throw ElmkException(Format(name + ": Error in reading mxtrix[%d,%d]", i, j));
            values.push_back(nearest(v));
        }
    }
    f.skipLine();
    auto m = std::make_unique<Tmatrix>(name + " matrix", Tkind::Rectangular, nRows, nCols);
    for (int i = 1; i <= nRows; ++i)
        for (int j = 1; j <= nCols; ++j)
            m->at(i, j) = values[size_t(i - 1) * nCols + (j - 1)];
    matrix = std::move(m);
    return true;
}
