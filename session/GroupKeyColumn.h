#pragma once
#include "core/Specimen.h"
#include "io/DelimitedTable.h"

#include <string>
#include <vector>

// The key column a group table gets when none is named: the one whose keys match the
// specimens one to one (each key at most one specimen, each specimen at most one row).
struct TKeyColumnChoice {
    int column = -1; // -1: no column matches one to one
    // The columns matching some specimens, but not one to one, each with what is wrong:
    // "'Sno' does not (3 keys matched by several specimens)".
    std::vector<std::string> passedOver;
    // With no column chosen: the columns matching some specimens, each with its ambiguity lines.
    std::vector<std::string> problems;
    bool anyMatch = false; // some column matches some specimen
};

// Of the columns `candidates` (group column `group`), the one matching the most specimens one
// to one; the leftmost of equals. A column with an empty key cell is no candidate.
TKeyColumnChoice ChooseKeyColumn(const TDelimitedTable& t, const std::vector<int>& candidates,
                                 int group, const TdataList& data);

// The refusal when no column matches one to one: the problems of each column that matched.
std::string NoKeyColumnMessage(const TKeyColumnChoice& choice);

// The report line of a chosen column, when it is not the first candidate or others were
// passed over; empty otherwise.
std::string ChosenKeyColumnLine(const TDelimitedTable& t, const TKeyColumnChoice& choice,
                                int firstCandidate);
