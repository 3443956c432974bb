#pragma once
#include "cli/BatchOptions.h"

#include <ostream>
#include <string>
#include <vector>

// Runs the whole analysis described by the options. Returns the exit status: 0 on success, 1
// when a step failed (its message is written to `err`; files written before stay in place).
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

// "arbolin run ARGS": parses the arguments and runs. A bad command line gets one line naming the
// fault and one pointing to --help on `err`, and exit status 2.
int BatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The entry point of "arbolin run ...": BatchCommand on the terminal.
int BatchMain(int argc, char** argv);
