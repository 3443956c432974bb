#pragma once
#include <string>

// The text of a label in a VNX label block: a label holding a blank is written in double quotes
// so that it reads back as one label.
std::string VnxLabelText(const std::string& label);
