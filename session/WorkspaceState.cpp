/*
 * Answers what the workspace can do now from its stored state, and splits refusal messages into
 * report lines.
 */
#include "session/Workspace.h"

#include <utility>

CommandState Workspace::availableCommands() const {
    CommandState s = Commands;
    s.limitToWorkspace(Facts());
    return s;
}

void Workspace::reportError(const std::string& message) {
    size_t start = 0;
    // Runs at least once: an empty message reports one empty line, and a final newline adds an
    // empty last line.
    for (;;) {
        const size_t end = message.find('\n', start);
        Report(message.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

bool Workspace::hasUniformScores() const {
    if (!WeightMatrix || WeightUniformMethod == UniformMethodKind::None) return false;
    const TStringList* labels = std::as_const(*WeightMatrix).ColLabs();
    return nWeightCols >= 2 && labels && labels->size() >= 2 && labels->back() == "UniY";
}
