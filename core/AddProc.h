#pragma once
#include <functional>
#include <string>

// The report sink: takes one whole line of the report. A line starting with "@H" is a heading.
using AddProc = std::function<void(const std::string&)>;
