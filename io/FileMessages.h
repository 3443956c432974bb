#pragma once
#include "core/TextReader.h"

#include <functional>
#include <string>

// Messages that name the file they are about.

// "<name>: <message>" (the file name without its folder), unless the message names the file
// already.
std::string NamedMessage(const std::string& path, const std::string& message);

// Runs `read` on the open file so that every message it gives names the file: an error raised
// while reading becomes "<name>, line <n>: <message>" (with `withLine`; "<name>: <message>"
// without), and the warnings shown meanwhile ("=" not found, ...) are held back, each named the
// same way. When the read fails they go into the error; when it succeeds they are shown as one
// warning box, so a bad file never gives a row of dialogs. A false result of `read` (a count
// value missing) returns false with the message in `refusal`. A DecimalCharQuestion stays one.
bool ReadNamingFile(TextReader& f, bool withLine, const std::function<bool()>& read,
                    std::string& refusal);
