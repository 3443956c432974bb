#pragma once
#include "core/Specimen.h"
#include "core/TextReader.h"

#include <memory>
#include <string>

// Reads one outline entry of an LMK OUTLINES block, the keyword and value of its parameter line
// already read. Returns false for an empty count or a RADII start line without exactly four
// tokens; raises on bad numbers. A file that ends inside the entry raises EndOfDataError.
bool ReadLmkOutline(TextReader& f, const std::string& keyword, const std::string& value,
                    std::unique_ptr<TOutline>& outline);

bool IsOutlineKeyword(const std::string& keyword);
