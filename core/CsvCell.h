#pragma once
#include <string>
#include <string_view>

// One cell of a CSV file: the text without its surrounding blanks, between double quotes (each
// inner quote doubled) when it holds the list separator, a quote or a line break.
std::string CsvCell(std::string_view text);
