#pragma once
#include <string>
#include <vector>

// The report as plain text: a heading line ("@H" marker) comes after an empty line, without
// its marker; other lines as they are.
class ReportText {
public:
    void add(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;
    void save(const std::string& path) const; // through a temporary file

private:
    std::vector<std::string> lines_;
};
