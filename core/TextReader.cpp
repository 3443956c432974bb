#include "core/TextReader.h"

#include "core/ElmkException.h"

TextReader::TextReader(const std::string& path) : name_(path) {
    auto f = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*f) throw ElmkException("Cannot open file " + path);
    f->seekg(0, std::ios::end);
    size_ = static_cast<long long>(f->tellg());
    f->seekg(0, std::ios::beg);
    in_ = std::move(f);
}

TextReader TextReader::FromString(std::string text, std::string name) {
    TextReader r;
    r.size_ = static_cast<long long>(text.size());
    r.in_ = std::make_unique<std::istringstream>(std::move(text));
    r.name_ = std::move(name);
    return r;
}

int TextReader::get() {
    return in_->get();
}
int TextReader::peek() {
    return in_->peek();
}

bool TextReader::eof() {
    return peek() == std::char_traits<char>::eof();
}

long long TextReader::bytesLeft() {
    if (size_ < 0) return -1;
    auto pos = static_cast<long long>(in_->tellg());
    return pos < 0 ? 0 : size_ - pos;
}

std::string TextReader::readLine() {
    std::string line;
    if (eof()) return line;
    ++line_;
    for (;;) {
        int c = get();
        if (c == std::char_traits<char>::eof() || c == '\n') break;
        if (c == '\r') {
            if (peek() == '\n') get();
            break;
        }
        if (line.size() >= kMaxLine)
            throw ElmkException("Line " + std::to_string(line_) + " of " + name_ + " is too long");
        line.push_back(static_cast<char>(c));
    }
    return line;
}

bool TextReader::readItem(std::string& item) {
    item.clear();
    for (;;) {
        int c = peek();
        if (c == std::char_traits<char>::eof()) return false;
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
        if (c == std::char_traits<char>::eof() || c <= ' ') break;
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
        if (c == std::char_traits<char>::eof() || c == '\n') break;
        if (c == '\r') {
            if (peek() == '\n') get();
            break;
        }
    }
    ++line_;
}
