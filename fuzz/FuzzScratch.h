#pragma once
#include "fuzz/FuzzInput.h"

#include <fstream>
#include <string>
#include <unistd.h>

// A scratch file of this process in TMPDIR (or /tmp), for the readers that take a file name.
inline std::string FuzzScratchFile(const std::string& stem, const std::string& ext) {
    const char* dir = std::getenv("TMPDIR");
    const std::string d = dir && *dir ? dir : "/tmp";
    return d + "/arbolin-fuzz-" + stem + "-" + std::to_string(getpid()) + ext;
}

inline void FuzzWriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) FuzzFailure("cannot write the scratch file");
}
