/*
 * Reads text byte by byte, by item or by line from a file or from a string, through one buffer.
 * The reading methods rely on fill(), which loads the next block when the buffer is used up; a
 * string is loaded whole at the start and has no stream behind it. LF, CR and CR LF each end a
 * line, also when the pair is split between two blocks. The line count kept on the way serves the
 * error messages.
 */
#include "core/TextReader.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <fstream>

namespace {
constexpr size_t kBlock = size_t(1) << 20;
constexpr int kEof = std::char_traits<char>::eof();
} // namespace

TextReader::TextReader(const std::string& path) : name_(path) {
    auto f = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*f) throw ElmkException("Cannot open file " + path);
    f->seekg(0, std::ios::end);
    // tellg() gives -1 on failure; bytesLeft() passes such an unknown size on as -1.
    size_ = static_cast<long long>(f->tellg());
    f->seekg(0, std::ios::beg);
    // A small file takes a buffer of its own size.
    buffer_.resize(size_ >= 0 ? std::min(kBlock, size_t(size_) + 1) : kBlock);
    in_ = std::move(f);
}

TextReader TextReader::FromString(std::string text, std::string name) {
    TextReader r;
    r.size_ = static_cast<long long>(text.size());
    r.buffer_.assign(text.begin(), text.end());
    r.end_ = r.buffer_.size();
    r.name_ = std::move(name);
    return r;
}

// Returns true while at least one unread byte is buffered. The finished block is added to
// consumed_ before the positions are reset, which keeps bytesLeft() right across blocks. An empty
// read drops the stream, so later calls report the end at once.
bool TextReader::fill() {
    if (pos_ < end_) return true;
    if (!in_) return false;
    consumed_ += static_cast<long long>(end_);
    pos_ = end_ = 0;
    in_->read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    end_ = static_cast<size_t>(in_->gcount());
    if (end_ == 0) in_.reset();
    return end_ > 0;
}

int TextReader::get() {
    if (!fill()) return kEof;
    // The cast keeps bytes above 127 positive, so byte 255 is not mistaken for kEof.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

int TextReader::peek() {
    if (!fill()) return kEof;
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::eof() {
    return peek() == kEof;
}

long long TextReader::bytesLeft() {
    if (size_ < 0) return -1;
    return std::max(0LL, size_ - consumed_ - static_cast<long long>(pos_));
}

std::string TextReader::readLine() {
    std::string line;
    readLine(line);
    return line;
}

void TextReader::readLine(std::string& line) {
    line.clear();
    // Tested before counting, so a call at the end of the data does not add a line.
    if (eof()) return;
    ++line_;
    while (fill()) {
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + end_;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        if (line.size() + size_t(stop - begin) > kMaxLine)
            throw ElmkException("Line " + std::to_string(line_) + " of " + name_ + " is too long");
        line.append(begin, stop);
        pos_ += size_t(stop - begin);
        // No line end in this block: the part found so far is kept and the loop goes on with the
        // next one.
        if (stop == end) continue;
        ++pos_;
        // *stop has to be read before peek(), which may refill the buffer that stop points into.
        if (*stop == '\r' && peek() == '\n') ++pos_;
        return;
    }
}

bool TextReader::readItem(std::string& item) {
    item.clear();
    for (;;) {
        int c = peek();
        if (c == kEof) return false;
        if (c == '\n' || (c == '\r')) {
            get();
            if (c == '\r' && peek() == '\n') get();
            ++line_;
            continue;
        }
        if (c <= ' ') {
            get();
            continue;
        }
        break;
    }
    for (;;) {
        int c = peek();
        // The separator is left unread, so a line end after the item is counted by the next call.
        // Until then line_ holds the finished lines, hence the + 1 in the message.
        if (c == kEof || c <= ' ') break;
        if (item.size() >= kMaxLine)
            throw ElmkException("Item on line " + std::to_string(line_ + 1) + " of " + name_ +
                                " is too long");
        item.push_back(static_cast<char>(get()));
    }
    return true;
}

void TextReader::skipLine() {
    for (;;) {
        int c = get();
        if (c == kEof || c == '\n') break;
        if (c == '\r') {
            if (peek() == '\n') get();
            break;
        }
    }
    ++line_;
}
