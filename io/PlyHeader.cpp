#include "io/PlyHeader.h"

#include "core/ElmkException.h"
#include "io/CoordLines.h"
#include "io/PointRows.h"

#include <charconv>
#include <optional>

namespace {

struct TypeName {
    const char* name;
    TPlyType type;
};

constexpr TypeName kTypeNames[] = {
    {"char", TPlyType::Int8},       {"int8", TPlyType::Int8},       {"uchar", TPlyType::UInt8},
    {"uint8", TPlyType::UInt8},     {"short", TPlyType::Int16},     {"int16", TPlyType::Int16},
    {"ushort", TPlyType::UInt16},   {"uint16", TPlyType::UInt16},   {"int", TPlyType::Int32},
    {"int32", TPlyType::Int32},     {"uint", TPlyType::UInt32},     {"uint32", TPlyType::UInt32},
    {"float", TPlyType::Float32},   {"float32", TPlyType::Float32}, {"double", TPlyType::Float64},
    {"float64", TPlyType::Float64},
};

TPlyType TypeOf(const std::string& word, int line) {
    for (const TypeName& t : kTypeNames)
        if (word == t.name) return t.type;
    throw LineError(line, "unknown property type: " + word);
}

// Splits the header into lines at '\n', a '\r' before it dropped.
class HeaderLines {
public:
    explicit HeaderLines(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string_view> next() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        size_t end = bytes_.find('\n', pos_);
        std::string_view line =
            bytes_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
        pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++line_;
        return line;
    }
    int line() const { return line_; }
    size_t pos() const { return pos_; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    int line_ = 0;
};

TMeshEncoding EncodingOf(const std::vector<std::string>& w, std::string_view text, int line) {
    if (w.size() != 3) throw LineError(line, "bad format line: " + std::string(text));
    if (w[2] != "1.0") throw LineError(line, "unknown format version: " + w[2]);
    if (w[1] == "ascii") return TMeshEncoding::PlyAscii;
    if (w[1] == "binary_little_endian") return TMeshEncoding::PlyBinaryLittleEndian;
    if (w[1] == "binary_big_endian") return TMeshEncoding::PlyBinaryBigEndian;
    throw LineError(line, "unknown format: " + w[1]);
}

TPlyElement ElementOf(const std::vector<std::string>& w, std::string_view text, int line) {
    if (w.size() != 3) throw LineError(line, "bad element line: " + std::string(text));
    TPlyElement e;
    e.name = w[1];
    e.line = line;
    const char* last = w[2].data() + w[2].size();
    auto [ptr, ec] = std::from_chars(w[2].data(), last, e.count);
    if (ec != std::errc() || ptr != last || e.count < 0)
        throw LineError(line, "bad element count: " + w[2]);
    return e;
}

TPlyProperty PropertyOf(const std::vector<std::string>& w, std::string_view text, int line) {
    TPlyProperty p;
    if (w.size() == 3 && w[1] != "list") {
        p.type = TypeOf(w[1], line);
        p.name = w[2];
        return p;
    }
    if (w.size() != 5 || w[1] != "list")
        throw LineError(line, "bad property line: " + std::string(text));
    p.isList = true;
    p.countType = TypeOf(w[2], line);
    if (!PlyTypeIsInteger(p.countType))
        throw LineError(line, "a list length must be of an integer type: " + w[2]);
    p.type = TypeOf(w[3], line);
    p.name = w[4];
    return p;
}

} // namespace

int PlyTypeSize(TPlyType type) {
    switch (type) {
    case TPlyType::Int8:
    case TPlyType::UInt8:
        return 1;
    case TPlyType::Int16:
    case TPlyType::UInt16:
        return 2;
    case TPlyType::Int32:
    case TPlyType::UInt32:
    case TPlyType::Float32:
        return 4;
    case TPlyType::Float64:
        return 8;
    }
    return 8;
}

bool PlyTypeIsInteger(TPlyType type) {
    return type != TPlyType::Float32 && type != TPlyType::Float64;
}

int TPlyElement::find(std::string_view property, bool list) const {
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == property && properties[i].isList == list) return int(i);
    return -1;
}

TPlyHeader ReadPlyHeader(std::string_view bytes) {
    HeaderLines lines(bytes);
    auto first = lines.next();
    if (!first || *first != "ply")
        throw LineError(1, "not a PLY file: the first line must be \"ply\"");
    TPlyHeader h;
    bool hasFormat = false;
    while (auto text = lines.next()) {
        const int line = lines.line();
        const std::vector<std::string> w = LineWords(*text);
        if (w.empty() || w[0] == "comment" || w[0] == "obj_info") continue;
        if (w[0] == "end_header" && w.size() == 1) {
            if (!hasFormat) throw LineError(line, "no format line before end_header");
            h.bodyOffset = lines.pos();
            h.lines = line;
            return h;
        }
        if (w[0] == "format") {
            h.encoding = EncodingOf(w, *text, line);
            hasFormat = true;
        } else if (w[0] == "element") {
            h.elements.push_back(ElementOf(w, *text, line));
        } else if (w[0] == "property") {
            if (h.elements.empty()) throw LineError(line, "property line before any element line");
            h.elements.back().properties.push_back(PropertyOf(w, *text, line));
        } else {
            throw LineError(line, "unknown header line: " + std::string(*text));
        }
    }
    throw ElmkException("the header has no end_header line");
}
