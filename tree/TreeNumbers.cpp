/*
 * Converts text to reals in two attempts: the notation of the settings first, then, if that fails,
 * a strict point notation. The second attempt trims blanks, checks the shape of the text and only
 * then converts it with from_chars, which does not depend on the locale. The Try functions report
 * failure by returning false, and TreeStrToFloat turns that into an exception.
 */
#include "tree/TreeNumbers.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace {
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Checks the shape of the text so that from_chars cannot accept "inf", "nan" or hex forms.
bool WellFormed(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}
} // namespace

bool TryParseRealDot(std::string_view text, double& value) {
    if (!WellFormed(text)) return false;
    // from_chars takes a leading minus but no plus. text[0] exists because WellFormed refuses
    // empty text.
    std::string s(text[0] == '+' ? text.substr(1) : text);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A well-formed 1e999 is still refused, since from_chars reports it as out of range.
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(value);
}

bool TryTreeStrToFloat(std::string_view text, double& value) {
    if (TryStrToFloat(text, value)) return true;
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    return b != std::string_view::npos && TryParseRealDot(text.substr(b, e - b + 1), value);
}

double TreeStrToFloat(std::string_view text) {
    double v = 0;
    if (TryTreeStrToFloat(text, v)) return v;
    throw ElmkException("'" + std::string(text) + "' is not a valid floating point value");
}
