#pragma once
#include <string>

// Character-level reading of a whole text file held in memory. The tree readers mix line reads
// with character reads, and a tree file is small, so it is read at once.
class TTextCursor {
public:
    explicit TTextCursor(std::string text) : text_(std::move(text)) {}
    // Reads the file; raises ElmkException "Cannot open file <name>" or "I/O error reading file".
    static TTextCursor FromFile(const std::string& fileName);

    bool eof() const { return pos_ >= text_.size(); }
    // The next character without taking it; '\0' at the end.
    char peek() const { return eof() ? '\0' : text_[pos_]; }
    // Takes the next character; '\0' at the end.
    char get() { return eof() ? '\0' : text_[pos_++]; }
    // Takes the rest of the line and its line end (LF, CRLF or CR); empty at the end.
    std::string readLine();
    void skipLine() { readLine(); }
    // Skips blanks, tabs and line ends.
    void skipSpace();
    // Only blanks, tabs and line ends are left.
    bool onlySpaceLeft() const;
    size_t size() const { return text_.size(); }

private:
    std::string text_;
    size_t pos_ = 0;
};

// The whole content of a file; raises "Cannot open file <name>" or "I/O error reading file".
std::string ReadTreeFileText(const std::string& fileName);

inline bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
inline bool IsSpaceChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
