#include "io/Tokens.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"

namespace {

bool IsSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Control characters become blanks, the text is trimmed and runs of blanks become one blank.
std::string Normalize(std::string_view line) {
    std::string s;
    s.reserve(line.size());
    for (char c : line) {
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
        if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
        s.push_back(c);
    }
    if (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Reads a quoted token starting at s[p] == '"'; leaves p after the closing quote.
std::string QuotedToken(std::string_view s, size_t& p) {
    std::string token;
    ++p;
    while (p < s.size()) {
        if (s[p] == '"') {
            if (p + 1 < s.size() && s[p + 1] == '"') {
                token.push_back('"');
                p += 2;
                continue;
            }
            ++p;
            break;
        }
        token.push_back(s[p++]);
    }
    return token;
}

} // namespace

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

bool IsBlankLine(std::string_view line) {
    return TrimView(line).empty();
}

int CountTokens(std::string_view line) {
    std::string_view t = TrimView(line);
    if (t.empty()) return 0;
    int count = 1;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] != ' ' && t[i - 1] == ' ') ++count;
    return count;
}

std::string GetToken(std::string_view line, int n) {
    std::string_view t = TrimView(line);
    for (int k = 1; k < n; ++k) {
        auto blank = t.find(' ');
        if (blank == std::string_view::npos) {
            t = {};
            break;
        }
        t.remove_prefix(blank + 1);
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
    }
    if (t.empty() || n < 1) {
        ErrorBox("Too few tokens in input parameter line");
        return {};
    }
    return std::string(t.substr(0, t.find(' ')));
}

int StrToIntChecked(std::string_view text) {
    if (text.empty()) return -1;
    int v;
    if (!TryStrToInt(text, v))
        throw ElmkException("Error in file,\n\"" + std::string(text) + "\" not a valid integer");
    return v;
}

void SplitTokensInto(std::string_view line, char delimiter, std::vector<std::string>& out) {
    out.clear();
    const std::string s = Normalize(line);
    size_t p = 0;
    while (p < s.size()) {
        if (s[p] == '"') {
            out.push_back(QuotedToken(s, p));
        } else {
            size_t start = p;
            while (p < s.size() && !IsSpace(s[p]) && s[p] != delimiter)
                ++p;
            out.emplace_back(s, start, p - start);
        }
        while (p < s.size() && IsSpace(s[p]))
            ++p;
        if (p < s.size() && s[p] == delimiter) {
            if (p + 1 == s.size()) out.emplace_back();
            do {
                ++p;
            } while (p < s.size() && IsSpace(s[p]));
        }
    }
}

int SplitTokens(std::string_view line, char delimiter, std::unique_ptr<TStringList>& list) {
    if (!list) list = std::make_unique<TStringList>();
    SplitTokensInto(line, delimiter, *list);
    return static_cast<int>(list->size());
}

int SplitBlankTokens(std::string_view line, std::string_view* tokens, int max,
                     std::vector<std::string>& quoted) {
    if (line.find('"') != std::string_view::npos) {
        SplitTokensInto(line, ' ', quoted);
        for (int k = 0; k < max && k < static_cast<int>(quoted.size()); ++k)
            tokens[k] = quoted[k];
        return static_cast<int>(quoted.size());
    }
    int count = 0;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && IsSpace(line[p]))
            ++p;
        if (p == line.size()) break;
        size_t start = p;
        while (p < line.size() && !IsSpace(line[p]))
            ++p;
        if (count < max) tokens[count] = line.substr(start, p - start);
        ++count;
    }
    return count;
}

void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && IsSpace(line[p]))
            ++p;
        if (p == line.size()) break;
        const size_t start = p;
        while (p < line.size() && !IsSpace(line[p]))
            ++p;
        words.push_back(line.substr(start, p - start));
    }
}
