#include "cli/BatchRun.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return BatchMain(argc - 1, argv + 1);
    std::cerr << "Usage: arbolin run --data FILE --out DIR [options]   (arbolin run --help)\n";
    return 2;
}
