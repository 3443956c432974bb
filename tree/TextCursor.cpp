/*
 * Loads a tree file into memory and walks through it by line or by run of blanks, with pos_ as the
 * offset of the next character.
 */
#include "tree/TextCursor.h"

#include "core/ElmkException.h"

#include <fstream>
#include <sstream>

std::string ReadTreeFileText(const std::string& fileName) {
    // Binary mode keeps CR and LF as they are in the file; readLine handles each kind of line end.
    std::ifstream f(fileName, std::ios::binary);
    if (!f) throw ElmkException("Cannot open file " + fileName);
    std::ostringstream s;
    s << f.rdbuf();
    if (f.bad()) throw ElmkException("I/O error reading file");
    return std::move(s).str();
}

TTextCursor TTextCursor::FromFile(const std::string& fileName) {
    return TTextCursor(ReadTreeFileText(fileName));
}

// A blank line and the end of the text both give an empty string; eof() before the call tells them
// apart.
std::string TTextCursor::readLine() {
    size_t start = pos_;
    while (!eof() && !IsLineEnd(text_[pos_]))
        ++pos_;
    std::string line = text_.substr(start, pos_ - start);
    if (!eof()) {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    return line;
}

void TTextCursor::skipSpace() {
    while (!eof() && IsSpaceChar(text_[pos_]))
        ++pos_;
}

bool TTextCursor::onlySpaceLeft() const {
    for (size_t i = pos_; i < text_.size(); ++i)
        if (!IsSpaceChar(text_[i])) return false;
    return true;
}
