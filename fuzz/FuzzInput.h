#pragma once
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

// Shared by the fuzz targets: the input as a file text, run once with each decimal character.
// A reader may return or raise ElmkException; any other exception, and any broken promise about
// what a failed read leaves behind, aborts so that the fuzzer keeps the input.

[[noreturn]] inline void FuzzFailure(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

inline void FuzzCheck(bool condition, const char* what) {
    if (!condition) FuzzFailure(what);
}

// Silences the warning box: readers go on after it, and printing would slow the fuzzer down.
inline void QuietWarnings() {
    SetWarningHook([](const std::string&) {});
}

template <class Read> void WithBothDecimalChars(const uint8_t* data, size_t size, Read read) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (char decimal : {'.', ','}) {
        SetDecimalChar(decimal);
        try {
            read(text);
        } catch (const ElmkException&) {
            // The expected end of a bad file.
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fuzz target: uncaught %s\n", e.what());
            std::abort();
        } catch (...) {
            FuzzFailure("uncaught exception of unknown type");
        }
    }
    SetDecimalChar('.');
}
