#pragma once
#include <istream>
#include <memory>
#include <string>
#include <vector>

// Line-oriented reading of a text file. Lines may end in LF, CRLF or CR. A line longer than the
// limit raises ElmkException naming its number, so an endless line cannot exhaust memory. The
// file is read in large blocks into a buffer of the reader's own.
class TextReader {
public:
    static constexpr size_t kMaxLine = 16 * 1024 * 1024;

    explicit TextReader(const std::string& path); // raises ElmkException when it cannot open
    static TextReader FromString(std::string text, std::string name = "<text>");

    bool eof();
    // Reads the next line without its line end; at end of file returns an empty string.
    std::string readLine();
    // The same into `line`, whose storage is reused from line to line.
    void readLine(std::string& line);
    // Reads the next blank-separated item, as Pascal's read of a number does: skips blanks and
    // line ends; returns false at end of file.
    bool readItem(std::string& item);
    // Skips the rest of the current line.
    void skipLine();
    int lineNo() const { return line_; }
    const std::string& name() const { return name_; }
    // Bytes left to read, when known (-1 otherwise); lets readers check announced sizes.
    long long bytesLeft();

private:
    TextReader() = default;
    // Makes the buffer hold unread bytes; false at end of file.
    bool fill();
    int get();
    int peek();

    std::unique_ptr<std::istream> in_; // null once everything is in the buffer
    std::vector<char> buffer_;
    size_t pos_ = 0;         // next byte in the buffer
    size_t end_ = 0;         // bytes held in the buffer
    long long consumed_ = 0; // bytes read before the buffer's first
    std::string name_;
    int line_ = 0;
    long long size_ = -1;
};
