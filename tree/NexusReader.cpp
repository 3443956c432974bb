/*
 * Scans tree text character by character: ch_ is the current character and pos_ the offset just
 * after it, so readChar must be called once before a description is read. Tokens, comments, quoted
 * names and whole descriptions are all built on readChar, which turns line ends into blanks.
 * atEnd_ is set only by a read past the last character.
 */
#include "tree/NexusReader.h"

#include "core/ElmkException.h"
#include "tree/TextCursor.h"

NexusReader NexusReader::FromFile(const std::string& fileName) {
    return NexusReader(ReadTreeFileText(fileName));
}

void NexusReader::readChar() {
    if (pos_ >= text_.size()) {
        atEnd_ = true;
        ch_ = ' ';
        return;
    }
    char c = text_[pos_++];
    if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ch_ = IsLineEnd(c) ? ' ' : c;
}

void NexusReader::skipComment() {
    int depth = 1;
    while (depth > 0) {
        readChar();
        if (atEnd_) return;
        if (ch_ == '[')
            ++depth;
        else if (ch_ == ']')
            --depth;
    }
    readChar();
}

char NexusReader::currentChar() {
    // A loop, since comments can follow one another directly, as in [a][b].
    while (ch_ == '[' && !atEnd_)
        skipComment();
    return ch_;
}

namespace {
bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

std::string NexusReader::readToken() {
    std::string token;
    if (atEnd_) return token;
    while (IsBlankChar(currentChar())) {
        readChar();
        if (atEnd_) return token;
    }
    if (ch_ == '\'') {
        readQuoted(token);
        return token;
    }
    if (ch_ == ',' || ch_ == ';') {
        token.push_back(ch_);
        readChar();
        return token;
    }
    // A comment inside a word does not split it: ab[x]cd reads as abcd.
    for (;;) {
        char c = currentChar();
        if (atEnd_ || IsBlankChar(c) || c == ',' || c == ';') break;
        token.push_back(c);
        readChar();
    }
    return token;
}

void NexusReader::skipCommand() {
    for (;;) {
        std::string token = readToken();
        if (token == ";" || (token.empty() && atEnd_)) return;
    }
}

void NexusReader::readQuoted(std::string& text) {
    for (;;) {
        readChar();
        if (atEnd_) return;
        if (ch_ == '\'') {
            // A quote right after a quote is kept as one and reading goes on: 'it''s' gives it's.
            readChar();
            if (ch_ != '\'' || atEnd_) return;
        }
        text.push_back(ch_);
    }
}

std::string NexusReader::readDescriptionText() {
    const size_t start = pos_ - 1; // the "(" just read
    for (;;) {
        char c = currentChar();
        if (atEnd_) return text_.substr(start);
        if (c == ';') {
            // Taken before readChar moves pos_, so that the substring ends with the ";".
            const size_t end = pos_;
            readChar();
            return text_.substr(start, end - start);
        }
        if (c == '\'') {
            std::string ignored;
            readQuoted(ignored);
        } else {
            readChar();
        }
    }
}
