#pragma once
#include "cli/BatchOptions.h"

#include <ostream>

// Runs the whole analysis described by the options. Returns the exit status: 0 on success, 1
// when a step failed (its message is written to `err`; files written before stay in place).
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

// The entry point of "arbolin run ...": parses the arguments and runs.
int BatchMain(int argc, char** argv);
