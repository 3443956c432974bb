#include "io/CoordLines.h"

#include "core/NumberFormat.h"
#include "io/Tokens.h"

#include <vector>

namespace {

const std::string kCoordHint = "Bad decimal character in coordinates?";

// Reads one coordinate line of `dims` numbers into `out`; `line` is the caller's storage.
void ReadCoordLine(TextReader& f, int dims, double* out, std::vector<std::string>& quoted,
                   std::string& line) {
    line = ReadDataLine(f, "Error in reading coordinates: end of file");
    CheckNoOtherDecimalChar(line);
    std::string_view tokens[3];
    if (SplitBlankTokens(line, tokens, 3, quoted) != dims)
        throw ElmkException("Error in reading coordinates: " +
                            (IsBlankLine(line) ? std::string("empty line") : line));
    for (int d = 0; d < dims; ++d)
        out[d] = ToFloat(tokens[d], kCoordHint);
}

} // namespace

std::string ReadDataLine(TextReader& f, const std::string& message) {
    if (f.eof()) throw EndOfDataError(message);
    return f.readLine();
}

std::string CharacterFoundMessage() {
    return std::string(1, OtherDecimalChar()) + " character found" + " but decimal option set to " +
           DecimalChar() + "\nChange decimal separation character?";
}

void CheckNoOtherDecimalChar(std::string_view text) {
    if (text.find(OtherDecimalChar()) != std::string_view::npos)
        throw DecimalCharQuestion(CharacterFoundMessage());
}

double ToFloat(std::string_view text, const std::string& hint) {
    double v = 0;
    if (TryStrToFloat(text, v)) return v;
    try {
        StrToFloat(text);
    } catch (const ElmkException& e) {
        throw ElmkException(std::string(e.what()) + "\n" + hint);
    }
    return v; // not reached: StrToFloat refuses what TryStrToFloat refused
}

int ToInt(std::string_view text, const std::string& hint) {
    int v = 0;
    if (TryStrToInt(text, v)) return v;
    try {
        StrToInt(text);
    } catch (const ElmkException& e) {
        throw ElmkException(std::string(e.what()) + "\n" + hint);
    }
    return v;
}

void ReadXyLines(Txy& xy, TextReader& f) {
    std::vector<std::string> quoted;
    std::string line;
    Tcoords* p = xy.data();
    for (int i = 0; i < xy.n(); ++i) {
        double v[2];
        ReadCoordLine(f, 2, v, quoted, line);
        p[i] = Tcoords{v[0], v[1]};
    }
}

void ReadXyzLines(Txyz& xyz, TextReader& f) {
    std::vector<std::string> quoted;
    std::string line;
    Tcoords3* p = xyz.data();
    for (int i = 0; i < xyz.n(); ++i) {
        double v[3];
        ReadCoordLine(f, 3, v, quoted, line);
        p[i] = Tcoords3{v[0], v[1], v[2]};
    }
}

void CheckAnnouncedCount(TextReader& f, long long count, int minBytes, std::string_view what) {
    // Small counts cannot exhaust memory; they fail at the end of the file if it is too short.
    if (count <= 4096) return;
    long long left = f.bytesLeft();
    if (left >= 0 && count * minBytes - 1 > left)
        throw ElmkException(Format("Error in file, line %d:\n%s=%d announces more data than the "
                                   "rest of the file holds",
                                   f.lineNo(), std::string(what), count));
}
