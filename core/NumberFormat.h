#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Number texts of the program. Every number written or read as text goes through here so that
// the one "Decimal character" setting ('.' or ',') applies everywhere.

char DecimalChar();
void SetDecimalChar(char c); // '.' or ','; anything else raises ElmkException
char OtherDecimalChar();     // ',' when the decimal character is '.', '.' otherwise
char CsvSeparator();         // ',' with '.', ';' with ','

// One argument of Format: an integer, a real or a string.
class FormatArg {
public:
    template <class T>
    requires std::is_integral_v<T> FormatArg(T v) : value_(static_cast<long long>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}

    const std::variant<long long, double, std::string>& value() const { return value_; }

private:
    std::variant<long long, double, std::string> value_;
};

// Printf-like formatting with the conventions of the program's report and file texts:
// %d %u %x %s %e %f %g %n, flags '-', width and precision ('*' takes them from the arguments).
// %e gives 15 significant digits by default, an 'E', a sign and at least three exponent digits
// (1.50000000000000E+000); %f two decimals by default. Reals use the decimal character.
std::string FormatV(std::string_view fmt, std::initializer_list<FormatArg> args);

template <class... A> std::string Format(std::string_view fmt, const A&... args) {
    return FormatV(fmt, {FormatArg(args)...});
}

// Fixed notation with a point whatever the decimal character, right-aligned in at least
// `width` characters (the text files' "fixed 10.8" and "fixed 8.6").
std::string FixedPoint(double x, int width, int decimals);

// The value rounded to `precision` significant digits and shown with `digits` decimals, using
// the decimal character; values with more than `precision` integer digits come out in
// scientific notation (the LMK coordinate text is FloatToStrF(x, 7, 5)).
std::string FloatToStrF(double x, int precision, int digits);

// Shortest text of a real with up to 15 significant digits, using the decimal character.
std::string FloatToStr(double x);

// Reads a real written with the decimal character (blanks around it allowed). A bad text
// raises ElmkException "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);

// Reads a 32-bit integer. A bad text raises "'<text>' is not a valid integer value".
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);

// Rounds to the nearest integer, halves to the even neighbour. Values outside the 32-bit range
// raise ElmkException.
std::int32_t nearest(double x);
