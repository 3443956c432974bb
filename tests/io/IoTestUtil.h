#pragma once
#include "TestSupport.h"
#include "core/TextReader.h"

#include <filesystem>
#include <string>
#include <vector>

std::string Fixture(const std::string& name); // the text of tests/io/fixtures/<name>

inline TextReader Text(std::string s) {
    return TextReader::FromString(std::move(s));
}
