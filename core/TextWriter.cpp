#include "core/TextWriter.h"

#include "core/NumberFormat.h"
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
constexpr int kCacheBits = 12;
constexpr std::uint64_t kEmpty = 0x7FF8000000000001ULL;
static_assert(kScientificChars < 23);
} // namespace

TTextWriter::TTextWriter(std::ostream& out, std::size_t capacity)
    : out_(out), cache_(std::size_t(1) << kCacheBits, CachedText{kEmpty, {}}),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(capacity, 256))),
      size_(std::max<std::size_t>(capacity, 256)), pos_(buffer_.get()),
      end_(buffer_.get() + size_) {}

TTextWriter::~TTextWriter() {
    try {
        flush();
    } catch (...) {
        // The stream's state tells the owner of the file that the data are incomplete.
    }
}

void TTextWriter::flush() {
    if (pos_ != buffer_.get()) out_.write(buffer_.get(), pos_ - buffer_.get());
    pos_ = buffer_.get();
}

void TTextWriter::makeRoom(std::size_t n) {
    flush();
    if (size_ < n) {
        buffer_ = std::make_unique_for_overwrite<char[]>(n);
        size_ = n;
        pos_ = buffer_.get();
        end_ = buffer_.get() + size_;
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
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    CachedText& c = cache_[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kCacheBits)];
    char* p = room(sizeof c.text);
    if (c.bits == bits) {
        std::memcpy(p, c.text, sizeof c.text);
        pos_ = p + c.text[sizeof c.text - 1];
        return;
    }
    pos_ = WriteScientific(p, x);
    std::memcpy(c.text, p, sizeof c.text);
    c.text[sizeof c.text - 1] = static_cast<char>(pos_ - p);
    c.bits = bits;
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
