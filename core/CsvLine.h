#pragma once
#include "core/NumberFormat.h"

#include <ostream>
#include <string>

// One line of a CSV file: fields joined by the list separator, numbers with the decimal
// character; the line ends when the object goes.
class CsvLine {
public:
    explicit CsvLine(std::ostream& out) : out_(out) {}
    ~CsvLine() { out_ << '\n'; }
    CsvLine(const CsvLine&) = delete;
    CsvLine& operator=(const CsvLine&) = delete;
    CsvLine& operator<<(const std::string& field) {
        if (!first_) out_ << CsvSeparator();
        out_ << field;
        first_ = false;
        return *this;
    }
    CsvLine& operator<<(const char* field) { return *this << std::string(field); }
    CsvLine& operator<<(double x) { return *this << FloatToStr(x); }

private:
    std::ostream& out_;
    bool first_ = true;
};
