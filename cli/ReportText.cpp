/*
 * Gathers report lines in memory, to be joined or saved as one text.
 */
#include "cli/ReportText.h"

#include "core/SafeFile.h"

void ReportText::add(const std::string& line) {
    if (line.rfind("@H", 0) == 0) {
        // The empty line is added even when the heading comes first.
        lines_.emplace_back();
        lines_.push_back(line.substr(2));
    } else {
        lines_.push_back(line);
    }
}

std::string ReportText::text() const {
    std::string t;
    for (const auto& l : lines_)
        t += l + '\n';
    return t;
}

void ReportText::save(const std::string& path) const {
    SafeFile f(path);
    f.out() << text();
    f.commit();
}
