#pragma once
#include "core/ElmkException.h"
#include "io/CoordLines.h"
#include "io/FileMessages.h"

#include <string>

// Steps of the input commands shared by their files.

// Runs one reading step; an error that does not name the file yet gets its name in front.
template <class Read> auto NamingFile(const std::string& path, Read read) {
    try {
        return read();
    } catch (const DecimalCharQuestion& e) {
        throw DecimalCharQuestion(NamedMessage(path, e.what()));
    } catch (const ElmkException& e) {
        throw ElmkException(NamedMessage(path, e.what()));
    }
}
