#pragma once
#include "core/TextReader.h"

#include <string>
#include <string_view>

// One parameter line of an LMK file: keyword '=' value [blank rest].
//
// The keyword is the upper-cased text before the first '=' (not trimmed); the value is the first
// blank-delimited word after it; the rest is the trimmed text after that word, at most 999
// characters (trimmed again when the cut ends in blanks). A line without '=' shows the warning box, empties value and rest and leaves the
// keyword as it was, so the line repeats the previous keyword with an empty value.
void SplitParamLine(std::string_view line, std::string& keyword, std::string& value,
                    std::string& rest);
void ReadParamLine(TextReader& f, std::string& keyword, std::string& value, std::string& rest);
