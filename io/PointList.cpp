#include "io/PointList.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <set>

namespace {
std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

int Number(const std::string& item, const std::string& text) {
    const std::string t = Trimmed(item);
    int v = 0;
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || !TryStrToInt(t, v))
        throw ElmkException(
            Format("Invalid list of points '%s': '%s' is not a point number", text, t));
    return v;
}
} // namespace

std::vector<int> ParsePointList(const std::string& text, int nPoints) {
    std::vector<int> points;
    std::set<int> seen;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        const int from = Number(item.substr(0, dash), text);
        const int to = dash == std::string::npos ? from : Number(item.substr(dash + 1), text);
        if (to < from)
            throw ElmkException(Format(
                "Invalid list of points '%s': the range %d-%d runs backwards", text, from, to));
        for (int p = from; p <= to; ++p) {
            if (p < 1 || p > nPoints)
                throw ElmkException(
                    Format("Point %d is not in the data (points 1 to %d)", p, nPoints));
            if (!seen.insert(p).second) throw ElmkException(Format("Point %d is listed twice", p));
            points.push_back(p);
        }
        if (comma == std::string::npos) return points;
        start = comma + 1;
    }
}

std::string PointListText(const std::vector<int>& points) {
    std::string text;
    for (size_t i = 0; i < points.size();) {
        size_t j = i;
        while (j + 1 < points.size() && points[j + 1] == points[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(points[i]);
        if (j > i) text += "-" + std::to_string(points[j]);
        i = j + 1;
    }
    return text;
}
