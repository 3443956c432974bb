#include "io/VnxMatrixReader.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "io/CoordLines.h"
#include "io/Tokens.h"

#include <algorithm>
#include <cctype>

namespace {

enum class LabelMode { None, Block, Begin, End };

bool IsCommentLine(std::string_view line) {
    return !line.empty() && (line.front() == '"' || line.front() == '\'');
}

// A count item of the header with its optional trailing letter.
int CountItem(const std::string& item, char& letter) {
    letter = 0;
    std::string digits = item;
    char last = item.size() > 1
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(item.back())))
                    : 0;
    if (last == 'L' || last == 'B' || last == 'E') {
        letter = last;
        digits.pop_back();
    }
    int n = StrToInt(digits);
    if (n < 0) throw ElmkException("Bad format for VNX header line.");
    return n;
}

// Items of the rows, read across lines; each row starts on a new line.
class ItemReader {
public:
    explicit ItemReader(TextReader& f) : f_(f) {}
    bool next(std::string& item) {
        while (pos_ == items_.size()) {
            if (f_.eof()) return false;
            SplitTokensInto(f_.readLine(), ' ', items_);
            pos_ = 0;
        }
        item = std::move(items_[pos_++]);
        return true;
    }
    void newLine() { pos_ = items_.size(); }

private:
    TextReader& f_;
    std::vector<std::string> items_;
    size_t pos_ = 0;
};

void ReadLabelBlock(TextReader& f, int count, std::unique_ptr<TStringList>& labels,
                    const char* eofMessage) {
    labels = std::make_unique<TStringList>();
    std::vector<std::string> tokens;
    while (static_cast<long long>(labels->size()) < count) {
        if (f.eof()) throw ElmkException(eofMessage);
        SplitTokensInto(f.readLine(), ' ', tokens);
        for (auto& t : tokens)
            labels->push_back(std::move(t));
    }
}

struct Header {
    LabelMode rowMode = LabelMode::None;
    bool colLabels = false;
};

Header ReadHeader(TextReader& f, TVnxMatrixText& m) {
    std::string line;
    bool firstLine = true;
    for (;;) {
        if (f.eof()) throw ElmkException("Empty file");
        line = f.readLine();
        if (firstLine && line.size() >= 2 &&
            std::toupper(static_cast<unsigned char>(line[0])) == 'L' &&
            std::toupper(static_cast<unsigned char>(line[1])) == 'M')
            throw ElmkException("Wrong format, perhaps this is a lmk file?");
        firstLine = false;
        if (!IsBlankLine(line) && !IsCommentLine(line)) break;
    }
    std::vector<std::string> items;
    SplitTokensInto(line, ' ', items);
    if (items.size() < 4) throw ElmkException("Bad format for VNX header line.");
    if (items[0] != "1") throw ElmkException("Must be Varnex matrix type = 1");
    Header h;
    char letter;
    m.nRows = CountItem(items[1], letter);
    if (letter == 'L') h.rowMode = LabelMode::Block;
    if (letter == 'B') h.rowMode = LabelMode::Begin;
    if (letter == 'E') h.rowMode = LabelMode::End;
    m.nCols = CountItem(items[2], letter);
    h.colLabels = letter == 'L';
    size_t next = 4;
    if (StrToInt(items[3]) != 0) {
        if (items.size() < 5) throw ElmkException("Missing value code must be provided.");
        m.missing = true;
        m.missingCode = items[4];
        CheckNoOtherDecimalChar(m.missingCode);
        next = 5;
    }
    if (items.size() > next && UpperCase(items[next].substr(0, 4)) == "DIM=")
        m.nDims = StrToInt(std::string_view(items[next]).substr(4));
    return h;
}

void StoreValue(TVnxMatrixText& m, const std::string& item, int row, int col) {
    const std::string lone(1, DecimalChar());
    if (item == lone) {
        m.missing = true;
        m.text += m.missingCode;
    } else {
        CheckNoOtherDecimalChar(item);
        double v;
        if (!TryStrToFloat(item, v))
            throw ElmkException(
                Format("Invalid data value (%s) for row %d, column %d", item, row, col));
        m.text += item;
    }
    m.ends.push_back(m.text.size());
}

void ReadRows(TextReader& f, TVnxMatrixText& m, LabelMode mode) {
    // Room for what the file can hold at most, never for more.
    long long announced = static_cast<long long>(m.nRows) * m.nCols;
    long long left = f.bytesLeft();
    m.ends.reserve(static_cast<size_t>(std::min(announced, left < 0 ? 0 : left / 2 + 1)));
    if (mode == LabelMode::Begin || mode == LabelMode::End)
        m.rowLabels = std::make_unique<TStringList>();
    // Rows without values or labels hold nothing to read.
    if (m.nCols == 0 && mode != LabelMode::Begin && mode != LabelMode::End) return;
    ItemReader items(f);
    std::string item;
    for (int k = 1; k <= m.nRows; ++k) {
        if (k % 200 == 0) ProcessMessages();
        items.newLine();
        if (mode == LabelMode::Begin) {
            if (!items.next(item)) throw ElmkException(Format("End of file reading row %d.", k));
            m.rowLabels->push_back(item);
        }
        for (int j = 1; j <= m.nCols; ++j) {
            if (!items.next(item)) throw ElmkException(Format("End of file reading row %d.", k));
            StoreValue(m, item, k, j);
        }
        if (mode == LabelMode::End) {
            if (!items.next(item))
                throw ElmkException(Format("End of file reading end label for row %d.", k));
            m.rowLabels->push_back(item);
        }
    }
}

} // namespace

std::string_view TVnxMatrixText::value(int i, int j) const {
    if (i < 1 || i > nRows || j < 1 || j > nCols) ThrowSubscript("TVnxMatrixText.value", i, j);
    size_t k = size_t(i - 1) * size_t(nCols) + size_t(j - 1);
    size_t start = k == 0 ? 0 : ends[k - 1];
    return std::string_view(text).substr(start, ends[k] - start);
}

TVnxMatrixText ReadVnxMatrix(TextReader& f) {
    TVnxMatrixText m;
    Header h = ReadHeader(f, m);
    if (h.rowMode == LabelMode::Block)
        ReadLabelBlock(f, m.nRows, m.rowLabels, "End of file reading row labels.");
    if (h.colLabels) ReadLabelBlock(f, m.nCols, m.colLabels, "End of file reading column labels.");
    ReadRows(f, m, h.rowMode);
    return m;
}
