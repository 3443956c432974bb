#pragma once
#include "core/Tmatrix.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Small line-parsing helpers shared by the LMK and VNX readers.

// Trims characters up to the blank (control characters included) from both ends.
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);
// True when the line is empty or holds only blanks and control characters.
bool IsBlankLine(std::string_view line);

// Number of blank-separated tokens of a line (tabs belong to the tokens).
int CountTokens(std::string_view line);
// The n-th (1-based) blank-separated token; with fewer tokens shows the warning box
// "Too few tokens in input parameter line" and returns an empty string.
std::string GetToken(std::string_view line, int n);
// -1 for an empty text, else the integer; raises "Error in file,\n"<text>" not a valid integer".
int StrToIntChecked(std::string_view text);

// Splits a line into tokens: control characters count as blanks, runs of blanks separate, the
// delimiter separates too (two delimiters in a row give an empty token) and a token starting
// with a double quote runs to the closing quote ("" inside stands for one quote). Creates the
// list when empty, replaces its contents and returns the count.
int SplitTokens(std::string_view line, char delimiter, std::unique_ptr<TStringList>& list);
void SplitTokensInto(std::string_view line, char delimiter, std::vector<std::string>& out);

// Splits a line at runs of blanks and control characters into views of it; quotes are plain
// characters. `words` is cleared first.
void SplitWords(std::string_view line, std::vector<std::string_view>& words);

// Blank-split fast path for coordinate lines: stores up to `max` tokens as views into the line
// (or into `quoted` when the line holds quotes) and returns the number of tokens.
int SplitBlankTokens(std::string_view line, std::string_view* tokens, int max,
                     std::vector<std::string>& quoted);
