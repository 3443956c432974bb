#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "io/Tokens.h"
#include "tree/TreeMatrix.h"
#include "tree/Words.h"

namespace {
int CountWithFlag(std::string word, bool& flagged) {
    flagged = word.size() > 1 && (word.back() == 'L' || word.back() == 'l');
    if (flagged) word.pop_back();
    return StrToInt(word);
}

bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Returns false when the file ends before a header line.
bool ReadHeaderLine(TTextCursor& f, std::string& header) {
    while (!f.eof()) {
        std::string line = f.readLine();
        if (IsBlankLine(line) || line[0] == '"' || line[0] == '\'') continue;
        header = line;
        return true;
    }
    return false;
}

void ReadRowLabels(TTextCursor& f, TTree_mx& tree) {
    auto& labels = tree.RowLabel();
    labels = std::make_unique<TStringList>();
    std::vector<std::string> words;
    while (static_cast<int>(labels->size()) < tree.nOTUs()) {
        if (f.eof()) throw ElmkException("End of file reading row labels.");
        // Labels holding blanks are quoted.
        SplitTokensInto(f.readLine(), ',', words);
        for (std::string& w : words)
            labels->push_back(std::move(w));
    }
}

void SkipColumnLabels(TTextCursor& f, int cols) {
    int count = 0;
    while (count < cols) {
        if (f.eof()) throw ElmkException("End of file reading column labels.");
        count += WordCount(f.readLine(), " ,");
    }
}
} // namespace

bool OpenTreeMatrixFile(const std::string& fileName, int nSpecimens,
                        std::unique_ptr<TTree_mx>& TreeMx) {
    std::string ext = UpperExt(fileName);
    if (ext != ".VNX") throw ElmkException("Unknown file extension: " + ext + " for data file");
    TTextCursor f = TTextCursor::FromFile(fileName);
    if (f.onlySpaceLeft()) return false;
    std::string header;
    if (!ReadHeaderLine(f, header)) return false;

    const char* blanks = " \t";
    int type = StrToInt(ExtractWord(1, header, blanks));
    bool rowLabels = false, colLabels = false;
    int rows = CountWithFlag(ExtractWord(2, header, blanks), rowLabels);
    int cols = CountWithFlag(ExtractWord(3, header, blanks), colLabels);
    if (ExtractWord(4, header, blanks) != "0") throw ElmkException("No misssing values permitted");
    if (type != 5 && type != 6)
        throw ElmkException("Must be Varnex matrix type = 5 or 6\n(tree matrices)");
    if (nSpecimens > 0 && nSpecimens != rows)
        throw ElmkException("Number of OTUs in tree not the same as number of specimens.");
    // Type 6 may carry a third column, the height of each tip (as the program saves additive
    // trees); the tree is rebuilt from the first two.
    if (type == 6 && cols != 2 && cols != 3)
        throw ElmkException("Number of columns must be 2 or 3");
    if (type == 5 && cols != 2) throw ElmkException("Number of columns must be 2");
    // Every row takes at least two characters of the file, so a larger count cannot be read;
    // refusing it here keeps a damaged header from allocating gigabytes.
    if (rows < 1 || static_cast<size_t>(rows) > f.size())
        throw ElmkException(Format("Invalid number of rows (%d) in tree matrix", rows));

    auto tree = std::make_unique<TTree_mx>(type, rows);
    if (rowLabels) ReadRowLabels(f, *tree);
    if (colLabels) SkipColumnLabels(f, cols);
    if (!tree->readMx(f)) return false;
    TreeMx = std::move(tree);
    return true;
}
