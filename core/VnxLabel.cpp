#include "core/VnxLabel.h"

// Only a blank between two words would split the label when read back; the blank that ends a
// one-word ID read from an LMK file does not.
std::string VnxLabelText(const std::string& label) {
    const auto first = label.find_first_not_of(" \t");
    const auto last = label.find_last_not_of(" \t");
    if (first == std::string::npos) return label;
    if (label.substr(first, last - first + 1).find_first_of(" \t") == std::string::npos)
        return label;
    return '"' + label + '"';
}
