#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

// Buffered text output for large result files: characters and numbers are written into one
// large buffer that goes to the stream in big blocks, with no allocation per number.
class TTextWriter {
public:
    explicit TTextWriter(std::ostream& out, std::size_t capacity = std::size_t(1) << 20);
    ~TTextWriter(); // hands over what is left; errors show in the stream's state
    TTextWriter(const TTextWriter&) = delete;
    TTextWriter& operator=(const TTextWriter&) = delete;

    void put(char c) {
        if (pos_ == end_) flush();
        *pos_++ = c;
    }
    void put(std::string_view s);
    void integer(long long v);
    // Format("%e", x).
    void scientific(double x);
    // Format("%.*f", decimals, x).
    void fixed(double x, int decimals);
    // Format("%*.*f", width, decimals, x).
    void fixed(double x, int width, int decimals);
    // FloatToStrF(x, precision, digits).
    void floatToStrF(double x, int precision, int digits);

    // Hands the buffer to the stream.
    void flush();

private:
    char* room(std::size_t n) {
        if (std::size_t(end_ - pos_) < n) makeRoom(n);
        return pos_;
    }
    void makeRoom(std::size_t n);

    // The texts of recent values of scientific(): matrices such as the covariances repeat a
    // few values many times. Direct-mapped by the value's bits.
    struct CachedText {
        std::uint64_t bits; // a NaN marks an empty entry: no NaN is ever written
        char text[24];      // the text, and its length in the last byte
    };

    std::ostream& out_;
    std::vector<CachedText> cache_;
    // Left uninitialized: a small file touches only the first pages of the buffer.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    char* pos_;
    char* end_;
};
