#include "core/TextWriter.h"

#include "core/NumberFormat.h"
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

TTextWriter::TTextWriter(std::ostream& out, std::size_t capacity)
    : out_(out), buffer_(std::max<std::size_t>(capacity, 256)), pos_(buffer_.data()),
      end_(buffer_.data() + buffer_.size()) {}

TTextWriter::~TTextWriter() {
    try {
        flush();
    } catch (...) {
        // The stream's state tells the owner of the file that the data are incomplete.
    }
}

void TTextWriter::flush() {
    if (pos_ != buffer_.data()) out_.write(buffer_.data(), pos_ - buffer_.data());
    pos_ = buffer_.data();
}

void TTextWriter::makeRoom(std::size_t n) {
    flush();
    if (buffer_.size() < n) {
        buffer_.resize(n);
        pos_ = buffer_.data();
        end_ = buffer_.data() + buffer_.size();
    }
}

void TTextWriter::put(std::string_view s) {
    while (!s.empty()) {
        if (pos_ == end_) flush();
        std::size_t n = std::min(s.size(), std::size_t(end_ - pos_));
        std::memcpy(pos_, s.data(), n);
        pos_ += n;
        s.remove_prefix(n);
    }
}

void TTextWriter::integer(long long v) {
    char* p = room(24);
    pos_ = std::to_chars(p, p + 24, v).ptr;
}

void TTextWriter::scientific(double x) {
    pos_ = WriteScientific(room(kScientificChars), x);
}

void TTextWriter::fixed(double x, int decimals) {
    char* end = decimals >= 0 ? TryWriteFixed(room(kFixedChars), x, decimals) : nullptr;
    if (end)
        pos_ = end;
    else
        put(Format("%.*f", decimals, x));
}

void TTextWriter::fixed(double x, int width, int decimals) {
    char* start = room(std::size_t(std::max(width, 0)) + kFixedChars);
    char* end = decimals >= 0 ? TryWriteFixed(start, x, decimals) : nullptr;
    if (!end) {
        put(Format("%*.*f", width, decimals, x));
        return;
    }
    const std::ptrdiff_t length = end - start;
    if (length < width) {
        std::memmove(start + (width - length), start, std::size_t(length));
        std::memset(start, ' ', std::size_t(width - length));
        end = start + width;
    }
    pos_ = end;
}

void TTextWriter::floatToStrF(double x, int precision, int digits) {
    char* end =
        digits >= 0 ? TryWriteFloatToStrF(room(kFixedChars), x, precision, digits) : nullptr;
    if (end)
        pos_ = end;
    else
        put(FloatToStrF(x, precision, digits));
}
