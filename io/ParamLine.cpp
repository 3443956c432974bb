#include "io/ParamLine.h"

#include "core/Hooks.h"
#include "core/SafeFile.h"
#include "io/Tokens.h"

namespace {
constexpr size_t kMaxRest = 999;
}

void SplitParamLine(std::string_view line, std::string& keyword, std::string& value,
                    std::string& rest) {
    value.clear();
    rest.clear();
    auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        ErrorBox("Error in input file, \"=\" not found");
        return;
    }
    keyword = UpperCase(std::string(line.substr(0, eq)));
    std::string_view s = TrimView(line.substr(eq + 1));
    auto blank = s.find(' ');
    value = s.substr(0, blank);
    // trimmed again after the cut, so that a value written back as read reads back the same
    if (blank != std::string_view::npos)
        rest = TrimView(TrimView(s.substr(blank + 1)).substr(0, kMaxRest));
}

void ReadParamLine(TextReader& f, std::string& keyword, std::string& value, std::string& rest) {
    SplitParamLine(f.readLine(), keyword, value, rest);
}
