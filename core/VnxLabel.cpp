#include "core/VnxLabel.h"

std::string VnxLabelText(const std::string& label) {
    if (label.find_first_of(" \t") == std::string::npos) return label;
    return '"' + label + '"';
}
