#pragma once
#include "cli/BatchOptions.h"

#include <string>
#include <vector>

// Every option of a batch run, with when it changes the run: the parser knows no other option,
// so a new one gets its rule here or is not accepted at all.
bool IsBatchOption(const std::string& option);

// One report line for each option given (BatchOptions::given) that changes nothing in this run,
// in the order of the table.
std::vector<std::string> IdleOptionLines(const BatchOptions& o);
