#pragma once
#include "core/Specimen.h"
#include "core/TextReader.h"

#include <memory>

// Reads an LMK landmark file.
//
// Data mode: every specimen of the file is appended to `list` (created when empty); specimens
// are labelled with their 0-based position until an ID= line names them. The list's first
// specimen is the one "returned".
//
// Single mode: only the first specimen is read (reading stops at the second LM=/LM3= line) and
// returned in `specimen`, labelled "Ref" unless it has an ID= line.
//
// Both return false, with no message, when a count value is empty; raise ElmkException on
// malformed files. On failure (false or raised) the list, or the specimen, is left empty. A file
// holding no specimen reads with success and gives an empty list (no specimen).
bool ReadLmkFile(TextReader& f, std::unique_ptr<TdataList>& list);
bool ReadLmkFile(TextReader& f, std::unique_ptr<TSpecimen>& specimen);
