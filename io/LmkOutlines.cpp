#include "io/LmkOutlines.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/CoordLines.h"
#include "io/Tokens.h"

#include <climits>
#include <vector>

namespace {

const std::string kEof = "end of outline data";

// The count of an entry: nullopt-like -1 for an empty value, an error for a negative one.
int EntryCount(TextReader& f, const std::string& keyword, const std::string& value, int minBytes) {
    int n = StrToIntChecked(value);
    if (n == -1) return -1;
    if (n < 0)
        throw ElmkException(
            Format("Error in file, line %d:\ninvalid count %s=%d", f.lineNo(), keyword, n));
    CheckAnnouncedCount(f, n, minBytes, keyword);
    return n;
}

std::string PointsHint() {
    return std::string("Bad decimal character in XY points? should be:") + DecimalChar();
}
std::string RadiiHint() {
    return std::string("Bad decimal character in radii? should be:") + DecimalChar();
}

bool ReadPoints(TextReader& f, const std::string& value, std::unique_ptr<TOutline>& outline) {
    int n = EntryCount(f, "POINTS", value, 4);
    if (n < 0) return false;
    outline = std::make_unique<TOutline>(n, 0, 0, TOutlineKind::OutlineXY, 0.0, 0.0);
    std::vector<std::string> quoted;
    const std::string hint = PointsHint();
    for (int i = 1; i <= n; ++i) {
        std::string line = ReadDataLine(f, kEof);
        std::string_view tok[2];
        SplitBlankTokens(line, tok, 2, quoted);
        outline->putPij(i, 1, nearest(ToFloat(tok[0], hint)));
        outline->putPij(i, 2, nearest(ToFloat(tok[1], hint)));
    }
    outline->setN(n);
    return true;
}

bool ReadRadii(TextReader& f, const std::string& value, std::unique_ptr<TOutline>& outline) {
    // Only an empty value fails: -1 is a clockwise outline of one radius, as the writer puts it.
    if (value.empty()) return false;
    int v = StrToIntChecked(value);
    if (v == INT_MIN)
        throw ElmkException(
            Format("Error in file, line %d:\ninvalid count RADII=%d", f.lineNo(), v));
    int n = v < 0 ? -v : v;
    CheckAnnouncedCount(f, n, 2, "RADII");
    std::string start = ReadDataLine(f, kEof);
    if (CountTokens(start) != 4) return false;
    const std::string hint = RadiiHint();
    int x1 = ToInt(GetToken(start, 1), hint);
    int y1 = ToInt(GetToken(start, 2), hint);
    double xBar = ToFloat(GetToken(start, 3), hint);
    double yBar = ToFloat(GetToken(start, 4), hint);
    outline = std::make_unique<TOutline>(n, x1, y1, TOutlineKind::OutlineRadii, xBar, yBar);
    outline->setClockwise(v < 0);
    int count = 0;
    while (count < n) {
        std::string line = ReadDataLine(f, kEof);
        std::string_view t = TrimView(line);
        while (!t.empty()) {
            auto blank = t.find(' ');
            outline->putri(++count, ToFloat(t.substr(0, blank), hint));
            t = blank == std::string_view::npos ? std::string_view() : TrimView(t.substr(blank));
        }
    }
    outline->setN(n);
    return true;
}

bool ReadRadiiXY(TextReader& f, const std::string& value, std::unique_ptr<TOutline>& outline) {
    int n = EntryCount(f, "RADIIXY", value, 4);
    if (n < 0) return false;
    outline = std::make_unique<TOutline>(n, 0, 0, TOutlineKind::OutlineRadiiXY, 0.0, 0.0);
    const std::string hint = "Bad decimal character in XY radii?";
    for (int i = 1; i <= n; ++i) {
        std::string line = ReadDataLine(f, kEof);
        outline->putRij(i, 1, nearest(ToFloat(GetToken(line, 1), hint)));
        outline->putRij(i, 2, nearest(ToFloat(GetToken(line, 2), hint)));
    }
    outline->setN(n);
    return true;
}

bool ReadChain(TextReader& f, const std::string& value, std::unique_ptr<TOutline>& outline) {
    int n = EntryCount(f, "CHAIN", value, 1);
    if (n < 0) return false;
    if (n > TOutline::kChainCapacity)
        throw ElmkException(
            Format("Error in file, line %d:\nCHAIN=%d, a chain holds at most %d codes", f.lineNo(),
                   n, TOutline::kChainCapacity));
    std::string start = ReadDataLine(f, kEof);
    std::vector<std::string> quoted;
    std::string_view tok[2];
    SplitBlankTokens(start, tok, 2, quoted);
    int x1 = StrToInt(tok[0]);
    int y1 = StrToInt(tok[1]);
    outline = std::make_unique<TOutline>(n, x1, y1, TOutlineKind::OutlineChain, 0.0, 0.0);
    int count = 0;
    while (count < n) {
        // A chain cut short by the end of the file is an error, not a shorter outline.
        std::string line = ReadDataLine(f, kEof);
        for (char c : line) {
            if (c < '0' || c > '7') continue;
            outline->add(c - '0');
            if (++count == n) break; // the rest of the line is skipped
        }
    }
    outline->setN(n);
    return true;
}

} // namespace

bool IsOutlineKeyword(const std::string& keyword) {
    return keyword == "POINTS" || keyword == "RADII" || keyword == "RADIIXY" || keyword == "CHAIN";
}

bool ReadLmkOutline(TextReader& f, const std::string& keyword, const std::string& value,
                    std::unique_ptr<TOutline>& outline) {
    if (keyword == "POINTS") return ReadPoints(f, value, outline);
    if (keyword == "RADII") return ReadRadii(f, value, outline);
    if (keyword == "RADIIXY") return ReadRadiiXY(f, value, outline);
    return ReadChain(f, value, outline);
}
