#pragma once
#include <string>

// The text of a label in a VNX label block: a label with a blank between its words is written in
// double quotes so that it reads back as one label.
std::string VnxLabelText(const std::string& label);
