#pragma once
#include <string>
#include <string_view>

// A word is a maximal run of characters that are not in the delimiter set.
int WordCount(std::string_view text, std::string_view delimiters);
// The n-th word (1-based); empty when the text has fewer than n words.
std::string ExtractWord(int n, std::string_view text, std::string_view delimiters);
