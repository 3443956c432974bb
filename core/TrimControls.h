#pragma once
#include <string_view>

// The text without the blanks and control characters (bytes up to the space) at its ends, as
// numbers are read.
std::string_view TrimControls(std::string_view t);
