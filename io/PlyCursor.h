#pragma once
#include "io/PlyHeader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Walks the records of a PLY body value by value, from text or binary data, so that one loop
// reads both. Every fault is raised through fail(), which names the record: "<element> <i> of
// <n>: <message>" on the record's line (LineError) for text, "<element> <i> of <n> at byte
// <offset>: <message>" for binary data.
class TPlyCursor {
public:
    virtual ~TPlyCursor() = default;

    // Starts record `index` (1-based) of the element. Raises "the file ends before this record"
    // (text) when no record is left.
    virtual void begin(const TPlyElement& e, long long index) = 0;
    virtual double real(TPlyType type) = 0;
    virtual long long integer(TPlyType type) = 0;
    // `n` whole numbers of the type into `out`, refused before anything is allocated when the
    // record cannot hold them.
    virtual void integers(TPlyType type, long long n, std::vector<long long>& out) = 0;
    // Passes over `n` values of the type.
    virtual void skip(TPlyType type, long long n) = 0;
    // Ends the record: text raises "more values than the element's properties take" when the
    // line holds more.
    virtual void end() = 0;

    // Bytes not read yet, and the fewest bytes a value of the type takes: together they refuse
    // a count that the rest of the file cannot hold.
    virtual long long bytesLeft() const = 0;
    virtual long long minValueBytes(TPlyType type) const = 0;

    [[noreturn]] virtual void fail(const std::string& message) const = 0;
};

// The body of a text file, which starts on line firstLine.
std::unique_ptr<TPlyCursor> PlyTextCursor(std::string_view body, int firstLine);
// The body of a binary file: `bytes` is the whole file, its body from `offset` on.
std::unique_ptr<TPlyCursor> PlyBinaryCursor(std::string_view bytes, std::size_t offset,
                                            bool bigEndian);
