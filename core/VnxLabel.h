#pragma once
#include <string>

// The text of a label in a VNX label block, so that it reads back as the same one label: a label
// with a blank between its words, made of blanks only or starting with a double quote is written
// in double quotes (a quote inside doubled). An empty label stays empty: each writer has its own
// stand-in for it.
std::string VnxLabelText(const std::string& label);
