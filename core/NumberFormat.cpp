/*
 * Turns numbers into text and back under one decimal character shared by the whole program. Output
 * starts from std::to_chars, and exact ties are then corrected so that they round away from zero;
 * Fixed, Scientific and General build on that, and FormatV reaches them through Convert. The digit
 * helpers work with a point throughout, and the decimal character is put in as the last step.
 * Reading accepts the same decimal character and refuses the other one. Values that are not finite
 * raise an exception instead of being printed.
 */
#include "core/NumberFormat.h"
#include "core/TrimControls.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <system_error>
#include <vector>

namespace {

// Also decides the CSV separator and the thousands separator, so a change affects all later output
// and input.
char gDecimalChar = '.';

// Removes the minus sign of a text whose digits are all zero ("-0.00" becomes "0.00").
std::string DropNegativeZero(std::string s) {
    if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string UseDecimalChar(std::string s) {
    if (gDecimalChar != '.')
        for (char& c : s)
            if (c == '.') c = gDecimalChar;
    return s;
}

// Adds one unit in the last place to the magnitude of a decimal text ("-0.129" -> "-0.130").
std::string IncrementMagnitude(std::string s) {
    // Carries from the right: "9.99" turns into "0.00" and then gets a leading 1, "10.00". With a
    // sign the 1 goes after it, so "-9.9" becomes "-10.0".
    for (size_t k = s.size(); k-- > 0;) {
        if (s[k] == '.') continue;
        if (s[k] == '-') {
            s.insert(k + 1, 1, '1');
            return s;
        }
        if (s[k] != '9') {
            ++s[k];
            return s;
        }
        s[k] = '0';
    }
    return "1" + s;
}

// True when the digits after position `keep` of an exact expansion are one 5 and zeros only.
bool IsTie(const std::string& digits, size_t keep) {
    if (keep >= digits.size() || digits[keep] != '5') return false;
    return digits.find_first_not_of('0', keep + 1) == std::string::npos;
}

std::string ToChars(double x, std::chars_format fmtKind, int precision) {
    // Large enough for the longest fixed text asked for here: a double has up to 309 digits before
    // the point, and at most 48 decimals are requested.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, fmtKind, precision);
    if (ec != std::errc()) throw ElmkException("Number too long to format");
    return std::string(buf, end);
}

// A value can sit exactly halfway between two roundings only when it is a multiple of
// 2^-bits: a cheap test that spares the exact expansion for almost every number.
bool MayBeTie(double x, int bits) {
    if (bits > 1000) return false;
    // Scaling by a power of two is exact, so a whole result proves the multiple. For 0.125 and 3
    // bits it is 1, a possible tie; 0.1 never becomes whole this way.
    double t = std::ldexp(x, bits);
    return std::isfinite(t) && std::trunc(t) == t;
}

// Fixed notation; an exact tie rounds away from zero (the shortest-rounding libraries round it
// to even).
std::string FixedText(double x, int decimals) {
    // A tie at this many decimals is a multiple of 2^-(decimals + 1). Such a number has at most
    // decimals + 1 decimals, so the longer text below is exact.
    if (!MayBeTie(x, decimals + 1)) return ToChars(x, std::chars_format::fixed, decimals);
    std::string longer = ToChars(x, std::chars_format::fixed, decimals + 30);
    size_t dot = longer.find('.');
    std::string frac = longer.substr(dot + 1);
    if (!IsTie(frac, size_t(decimals))) return ToChars(x, std::chars_format::fixed, decimals);
    // For 0.125 at 2 decimals the exact text is cut to "0.12" and raised to "0.13". With no
    // decimals the point is cut off as well.
    std::string cut =
        decimals == 0 ? longer.substr(0, dot) : longer.substr(0, dot + 1 + size_t(decimals));
    return IncrementMagnitude(cut);
}

void SplitScientific(const std::string& s, std::string& mant, int& exp) {
    size_t e = s.find('e');
    mant = s.substr(0, e);
    exp = std::atoi(s.c_str() + e + 1);
}

// Scientific mantissa and exponent with `precision` significant digits, ties away from zero.
void ScientificParts(double x, int precision, std::string& mant, int& exp) {
    SplitScientific(ToChars(x, std::chars_format::scientific, precision - 1), mant, exp);
    // The power of ten of the last kept digit, which tells where a tie could lie. For 1234.5 at 4
    // digits it is 0, so one bit is tested and 2469 is whole: a possible tie.
    const int lastDigitPower = exp - (precision - 1);
    if (!MayBeTie(x, std::max(0, -lastDigitPower) + 1)) return;
    std::string longMant;
    int longExp = 0;
    SplitScientific(ToChars(x, std::chars_format::scientific, precision - 1 + 30), longMant,
                    longExp);
    size_t dot = longMant.find('.');
    // Different exponents mean that the short form was already rounded up into the next power of
    // ten, as 9.5 at one digit gives 1e+01; raising it again would be wrong.
    if (longExp != exp || !IsTie(longMant.substr(dot + 1), size_t(precision - 1))) return;
    mant = IncrementMagnitude(precision == 1 ? longMant.substr(0, dot)
                                             : longMant.substr(0, dot + size_t(precision)));
    std::string sign = mant[0] == '-' ? "-" : "";
    std::string body = mant.substr(sign.size());
    if (std::min(body.find('.'), body.size()) == 2) {
        // 9.99 became 10.00: move the point back one place.
        std::string digits;
        for (char c : body)
            if (c != '.') digits += c;
        digits.pop_back();
        body = digits.substr(0, 1) + (precision > 1 ? "." + digits.substr(1) : std::string());
        ++exp;
    }
    mant = sign + body;
}

// Called before the digit helpers, which expect digits and an exponent and would misread the text
// of an infinity or NaN.
void CheckFinite(double x) {
    if (!std::isfinite(x)) throw ElmkException("Invalid floating point operation");
}

// "%e": `precision` significant digits, 'E', sign, at least three exponent digits.
std::string Scientific(double x, int precision) {
    CheckFinite(x);
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    std::string mant;
    int exp = 0;
    ScientificParts(x, precision, mant, exp);
    // 12345.678 at 15 digits gives "1.23456780000000E+004".
    std::string out = mant + "E" + (exp < 0 ? "-" : "+") + fmt::format("{:03d}", std::abs(exp));
    return UseDecimalChar(out);
}

std::string Fixed(double x, int decimals) {
    CheckFinite(x);
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    return UseDecimalChar(DropNegativeZero(FixedText(x, decimals)));
}

// Shortest text of at most `precision` significant digits; scientific ("1E-5", "1.5E20") when
// the exponent is below -4 or not below the precision.
std::string General(double x, int precision) {
    CheckFinite(x);
    if (precision < 1 || precision > 15) precision = 15;
    // Taken early, so negative zero also prints as "0".
    if (x == 0) return "0";
    std::string mant;
    int exp = 0;
    ScientificParts(x, precision, mant, exp);
    // Zeros are trimmed only behind a point; without this test "100" would shrink to "1".
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0')
            mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    // The exponent is the one after rounding: 999.96 at 4 digits has exponent 3, not 2, and prints
    // as "1000".
    if (exp < -4 || exp >= precision) return UseDecimalChar(mant + "E" + std::to_string(exp));
    // Leaves the asked number of significant digits: 123.456 at 4 digits has exponent 2, so one
    // decimal, "123.5".
    int decimals = std::max(0, precision - 1 - exp);
    std::string f = FixedText(x, decimals);
    if (f.find('.') != std::string::npos) {
        while (f.back() == '0')
            f.pop_back();
        if (f.back() == '.') f.pop_back();
    }
    return UseDecimalChar(DropNegativeZero(f));
}

std::string WithThousands(double x, int decimals) {
    std::string s = Fixed(x, decimals);
    size_t start = (s[0] == '-') ? 1 : 0;
    size_t end = s.find(gDecimalChar);
    if (end == std::string::npos) end = s.size();
    char sep = gDecimalChar == '.' ? ',' : '.';
    // Goes from right to left, so an insertion does not move the places still to come: 1234567.89
    // gets separators at 4 and then 1, "1,234,567.89". Stopping at start keeps one from leading
    // the number.
    for (long p = static_cast<long>(end) - 3; p > static_cast<long>(start); p -= 3)
        s.insert(static_cast<size_t>(p), 1, sep);
    return s;
}

// One parsed conversion. A width or precision of -1 means not given, and Convert then chooses the
// default for the type.
struct FieldFormat {
    bool left = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

// A cursor over the arguments, which must outlive it. After seek the following conversions go on
// from the new place.
class ArgReader {
public:
    explicit ArgReader(std::initializer_list<FormatArg> args) : args_(args) {}
    const FormatArg& next() {
        if (pos_ >= args_.size()) throw ElmkException("Format: too few arguments");
        return *(args_.begin() + pos_++);
    }
    void seek(size_t i) {
        if (i >= args_.size()) throw ElmkException("Format: argument index out of range");
        pos_ = i;
    }
    long long nextInt() {
        const auto& v = next().value();
        if (auto p = std::get_if<long long>(&v)) return *p;
        throw ElmkException("Format: integer argument expected");
    }

private:
    std::initializer_list<FormatArg> args_;
    size_t pos_ = 0;
};

std::string Convert(const FieldFormat& sp, const FormatArg& arg) {
    const auto& v = arg.value();
    switch (sp.type) {
    case 'd':
    case 'u':
    case 'x': {
        auto p = std::get_if<long long>(&v);
        if (!p)
            throw ElmkException(std::string("Format: integer argument expected for %") + sp.type);
        long long n = *p;
        // A negative value is reduced to 32 unsigned bits: -1 prints as 4294967295.
        if (sp.type == 'u' && n < 0) n = static_cast<long long>(static_cast<unsigned>(n));
        // Negated in unsigned arithmetic, because the least long long has no positive counterpart.
        unsigned long long mag =
            n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        // Hexadecimal shows all 64 bits of a negative value, without a sign.
        std::string digits = sp.type == 'x'
                                 ? fmt::format("{:X}", static_cast<unsigned long long>(n))
                                 : std::to_string(mag);
        // Precision is a least number of digits, and the sign is added afterwards: -42 with %.5d
        // gives "-00042".
        if (sp.precision > 0 && static_cast<int>(digits.size()) < sp.precision)
            digits.insert(0, static_cast<size_t>(sp.precision) - digits.size(), '0');
        return (n < 0 && sp.type != 'x') ? "-" + digits : digits;
    }
    case 's': {
        std::string s;
        if (auto p = std::get_if<std::string>(&v))
            s = *p;
        else
            throw ElmkException("Format: string argument expected for %s");
        // For a string the precision is a greatest length, counted in bytes.
        if (sp.precision >= 0 && static_cast<int>(s.size()) > sp.precision)
            s.resize(static_cast<size_t>(sp.precision));
        return s;
    }
    default:
        break;
    }
    double x;
    // Real conversions also take integers, whereas the integer ones refuse reals.
    if (auto p = std::get_if<double>(&v))
        x = *p;
    else if (auto q = std::get_if<long long>(&v))
        x = static_cast<double>(*q);
    else
        throw ElmkException(std::string("Format: real argument expected for %") + sp.type);
    switch (sp.type) {
    case 'e':
        return Scientific(x, sp.precision < 0 ? 15 : sp.precision);
    case 'f':
        return Fixed(x, sp.precision < 0 ? 2 : sp.precision);
    case 'g':
        return General(x, sp.precision < 0 ? 15 : sp.precision);
    case 'n':
        return WithThousands(x, sp.precision < 0 ? 2 : sp.precision);
    default:
        throw ElmkException(std::string("Format: invalid conversion %") + sp.type);
    }
}

} // namespace

char DecimalChar() {
    return gDecimalChar;
}

void SetDecimalChar(char c) {
    if (c != '.' && c != ',') throw ElmkException(std::string("Invalid decimal character: ") + c);
    gDecimalChar = c;
}

char OtherDecimalChar() {
    return gDecimalChar == '.' ? ',' : '.';
}
char CsvSeparator() {
    // With a decimal comma the separator becomes a semicolon, so "1,5" stays one cell.
    return gDecimalChar == '.' ? ',' : ';';
}

// Copies plain text and replaces each conversion: optional index, minus sign, width, point with
// precision, then the type letter. "%5.1f" with 2.25 gives "2.3", a tie rounded up, with two
// blanks in front.
std::string FormatV(std::string_view fmt, std::initializer_list<FormatArg> args) {
    std::string out;
    ArgReader reader(args);
    size_t i = 0;
    // Leaves the target alone when neither a star nor a digit follows, which keeps the defaults. A
    // star takes its argument ahead of the value to be printed.
    auto readNumber = [&](int& target) {
        if (i < fmt.size() && fmt[i] == '*') {
            target = static_cast<int>(reader.nextInt());
            ++i;
            return;
        }
        if (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
            target = 0;
            // Capped at each digit, so a long run of digits cannot overflow the int.
            while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i])))
                target = std::min(target * 10 + (fmt[i++] - '0'), 100000);
        }
    };
    while (i < fmt.size()) {
        char c = fmt[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        FieldFormat sp;
        // Optional argument index "n:".
        size_t j = i;
        while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j])))
            ++j;
        // Without the colon i has not moved, and the same digits are read again as the width.
        if (j > i && j < fmt.size() && fmt[j] == ':') {
            reader.seek(static_cast<size_t>(std::atoi(std::string(fmt.substr(i, j - i)).c_str())));
            i = j + 1;
        }
        if (i < fmt.size() && fmt[i] == '-') {
            sp.left = true;
            ++i;
        }
        readNumber(sp.width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            // A point without digits means precision 0, not the default.
            sp.precision = 0;
            readNumber(sp.precision);
        }
        if (i >= fmt.size()) throw ElmkException("Format: incomplete conversion");
        // Type letters are accepted in either case.
        sp.type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i++])));
        std::string s = Convert(sp, reader.next());
        if (sp.width > static_cast<int>(s.size())) {
            size_t pad = static_cast<size_t>(sp.width) - s.size();
            if (sp.left)
                s.append(pad, ' ');
            else
                s.insert(0, pad, ' ');
        }
        out += s;
    }
    return out;
}

// Keeps the point whatever the decimal character is. A text longer than width is returned uncut.
std::string FixedPoint(double x, int width, int decimals) {
    CheckFinite(x);
    std::string s = DropNegativeZero(FixedText(x, std::clamp(decimals, 0, 18)));
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string FloatToStrF(double x, int precision, int digits) {
    CheckFinite(x);
    precision = std::clamp(precision, 1, 18);
    if (x == 0) return Fixed(0.0, digits);
    std::string mant;
    int exp = 0;
    ScientificParts(x, precision, mant, exp);
    // More digits before the point than the precision allows: 123456 at 4 digits goes to General
    // and gives "1.235E5".
    if (exp + 1 > precision) return General(x, precision);
    // Rounds to the significant digits first and to decimals afterwards: 1234.567 with precision 5
    // and 3 decimals becomes 1234.6 and prints as "1234.600".
    double rounded = std::strtod((mant + "e" + std::to_string(exp)).c_str(), nullptr);
    return Fixed(rounded, digits);
}

std::string FloatToStr(double x) {
    // Fifteen digits hide the binary remainder: 0.1 + 0.2 prints as "0.3". Reading the text back
    // need not give the identical double.
    return General(x, 15);
}

std::string_view TrimControls(std::string_view t) {
    // The cast keeps bytes above 127 from counting as negative and being trimmed.
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ')
        t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ')
        t.remove_suffix(1);
    return t;
}

// Reads the whole trimmed text or fails. Use value only after true: a number followed by leftovers
// may already have been stored in it.
bool TryStrToFloat(std::string_view text, double& value) {
    std::string_view t = TrimControls(text);
    if (t.empty() || t.size() > 400) return false;
    char s[400]; // the text with a point for its decimal character
    for (size_t k = 0; k < t.size(); ++k) {
        char c = t[k];
        // The decimal character is tested first, so under a decimal comma any point is refused.
        // The character list also keeps out words such as "inf" and "nan".
        if (c == gDecimalChar)
            c = '.';
        else if (c == '.' || !(std::isdigit(static_cast<unsigned char>(c)) || c == '+' ||
                               c == '-' || c == 'e' || c == 'E'))
            return false;
        s[k] = c;
    }
    // std::from_chars does not accept a leading plus sign.
    const char* first = t[0] == '+' ? s + 1 : s;
    const char* last = s + t.size();
    // one sign at most: "+-1" is not -1
    if (first == last || (first != s && (*first == '-' || *first == '+'))) return false;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return false;
    return std::isfinite(value);
}

double StrToFloat(std::string_view text) {
    double v;
    if (!TryStrToFloat(text, v))
        throw ElmkException("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

// Accepts leading blanks, a sign and hexadecimal as "$FF" or "0xFF", both 255. Trailing blanks
// make it fail, and value is set only on success.
bool TryStrToInt(std::string_view text, int& value) {
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    if (t.empty()) return false;
    bool neg = false;
    if (t.front() == '+' || t.front() == '-') {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return false;
    // Wider than the result, because the sign is applied later: the digits of -2147483648 alone do
    // not fit an int.
    long long v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (ec != std::errc() || ptr != t.data() + t.size()) return false;
    if (neg) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view text) {
    int v;
    if (!TryStrToInt(text, v))
        throw ElmkException("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

std::int32_t nearest(double x) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    double r = std::nearbyint(x);
    // Written as a negated test so that NaN fails it too. The message shows 0 for values that are
    // not finite, since FloatToStr would throw its own error on them.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ElmkException("Range check error: " + FloatToStr(std::isfinite(x) ? x : 0.0) +
                            " does not fit an integer");
    return static_cast<std::int32_t>(r);
}
