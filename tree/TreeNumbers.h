#pragma once
#include <string_view>

// Reals in tree files. Tree descriptions always write a point, whatever the decimal character
// of the settings, so a point is accepted besides the decimal character.

// A real in plain or scientific notation with a point: [+|-]digits[.digits][(e|E)[+|-]digits].
bool TryParseRealDot(std::string_view text, double& value);
// The decimal character's notation or the point notation, blanks and control characters at the
// ends left out; false for anything else.
bool TryTreeStrToFloat(std::string_view text, double& value);
// The same; otherwise raises ElmkException
// "'<text>' is not a valid floating point value".
double TreeStrToFloat(std::string_view text);
