/*
 * Trims the blanks first and decides on quotes from what is left, so outer blanks are lost even
 * from a quoted cell.
 */
#include "core/CsvCell.h"

#include "core/NumberFormat.h"

std::string CsvCell(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // The closing '\0' ends the set, which find_first_of reads as a C string.
    const char special[] = {CsvSeparator(), '"', '\n', '\r', '\0'};
    if (text.find_first_of(special) == std::string_view::npos) return std::string(text);
    std::string cell = "\"";
    for (char c : text) {
        if (c == '"') cell += '"';
        cell += c;
    }
    return cell + '"';
}
