/*
 * Counts and extracts words by scanning left to right, with both functions sharing one delimiter
 * test.
 */
#include "tree/Words.h"

namespace {
bool IsDelimiter(char c, std::string_view delimiters) {
    return delimiters.find(c) != std::string_view::npos;
}
} // namespace

int WordCount(std::string_view text, std::string_view delimiters) {
    int count = 0;
    bool inWord = false;
    for (char c : text) {
        bool d = IsDelimiter(c, delimiters);
        // Counts a word at its first character, so "a,,b" with delimiter "," gives 2.
        if (!d && !inWord) ++count;
        inWord = !d;
    }
    return count;
}

std::string ExtractWord(int n, std::string_view text, std::string_view delimiters) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsDelimiter(text[i], delimiters))
            ++i;
        if (i >= text.size()) break;
        size_t start = i;
        while (i < text.size() && !IsDelimiter(text[i], delimiters))
            ++i;
        // Count is at least 1 here, so n below 1 never matches and yields empty.
        if (++count == n) return std::string(text.substr(start, i - start));
    }
    return {};
}
