#pragma once
#include "io/SurfaceMesh.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The header of a PLY file: its encoding and the elements it announces, each with its count
// and properties, in the order their records follow.

enum class TPlyType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Bytes a value of the type takes in a binary file.
int PlyTypeSize(TPlyType type);
bool PlyTypeIsInteger(TPlyType type);

struct TPlyProperty {
    std::string name;
    TPlyType type = TPlyType::Float32; // of the value, or of each item of a list
    bool isList = false;
    TPlyType countType = TPlyType::UInt8; // of a list's length
};

struct TPlyElement {
    std::string name;
    long long count = 0;
    std::vector<TPlyProperty> properties;
    int line = 0; // the header line that announces it

    // The index of the property of that name and kind (list or not); -1 when there is none.
    int find(std::string_view property, bool list) const;
};

struct TPlyHeader {
    TMeshEncoding encoding = TMeshEncoding::PlyAscii;
    std::vector<TPlyElement> elements;
    std::size_t bodyOffset = 0; // the first byte after the end_header line
    int lines = 0;              // lines of the header, end_header's included
};

// Reads the header at the start of `bytes`. Faults raise LineError (io/CoordLines.h) with the
// header line at fault: "not a PLY file: the first line must be \"ply\"", "unknown format:
// <word>", "unknown format version: <word>", "bad format line: <line>", "bad element line:
// <line>", "bad element count: <word>", "bad property line: <line>", "property line before any
// element line", "unknown property type: <word>", "a list length must be of an integer type:
// <word>", "unknown header line: <line>", "no format line before end_header"; a header
// without an end raises ElmkException "the header has no end_header line".
TPlyHeader ReadPlyHeader(std::string_view bytes);
