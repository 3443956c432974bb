#pragma once

// Number text for large result files, written straight into a caller's buffer: the same
// characters as Format("%e", x) and Format("%.*f", decimals, x), with the decimal character,
// but without parsing a format, allocating or building strings. Values that are not finite
// raise ElmkException as Format does.

// The longest text WriteScientific writes ("-1.79769313486232E+308").
constexpr int kScientificChars = 22;

// Format("%e", x) at p; returns the end of the text.
char* WriteScientific(char* p, double x);

// Format("%.*f", decimals, x) at p when the text has at most kFixedChars characters and can be
// made quickly (|x| well inside 2^52 / 10^decimals, decimals 0 .. 9); returns the end of the
// text, or nullptr when the caller must use Format instead.
constexpr int kFixedChars = 40;
char* TryWriteFixed(char* p, double x, int decimals);

// FloatToStrF(x, precision, digits) at p when it can be made quickly (the fixed form of a value
// with at most `precision` (<= 15) integer digits); returns the end of the text, or nullptr when
// the caller must use FloatToStrF instead.
char* TryWriteFloatToStrF(char* p, double x, int precision, int digits);
