#include "core/VnxLabel.h"

// Only a blank between two words would split the label when read back; the blank that ends a
// one-word ID read from an LMK file does not. A label of blanks only would vanish, and one that
// starts with a double quote would be read as a quoted label, so both are quoted too.
std::string VnxLabelText(const std::string& label) {
    if (label.empty()) return label;
    const auto first = label.find_first_not_of(" \t");
    bool quoted = first == std::string::npos || label[first] == '"';
    if (!quoted) {
        const auto last = label.find_last_not_of(" \t");
        quoted = label.substr(first, last - first + 1).find_first_of(" \t") != std::string::npos;
    }
    if (!quoted) return label;
    std::string text = "\"";
    for (char c : label) {
        text += c;
        if (c == '"') text += '"'; // a quote inside a quoted label is doubled
    }
    return text + '"';
}
