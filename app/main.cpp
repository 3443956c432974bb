#include "app/GuiMain.h"
#include "cli/BatchRun.h"

#include <cstring>

// "arbolin run ..." is the batch front end; anything else starts the desktop program.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return BatchMain(argc - 1, argv + 1);
    return GuiMain(argc, argv);
}
