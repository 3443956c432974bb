#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/PlyCursor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

template <class T> T Load(const char* p, bool swap) {
    std::array<char, sizeof(T)> b;
    std::memcpy(b.data(), p, sizeof(T));
    if (swap) std::reverse(b.begin(), b.end());
    return std::bit_cast<T>(b);
}

class BinaryCursor : public TPlyCursor {
public:
    BinaryCursor(std::string_view bytes, size_t offset, bool bigEndian)
        : bytes_(bytes), pos_(offset),
          swap_(bigEndian != (std::endian::native == std::endian::big)) {}

    void begin(const TPlyElement& e, long long index) override {
        element_ = &e;
        index_ = index;
        start_ = pos_;
    }

    double real(TPlyType type) override {
        const char* p = take(type, 1);
        switch (type) {
        case TPlyType::Float32:
            return Load<float>(p, swap_);
        case TPlyType::Float64:
            return Load<double>(p, swap_);
        default:
            return static_cast<double>(whole(type, p));
        }
    }

    long long integer(TPlyType type) override {
        if (!PlyTypeIsInteger(type)) fail("a whole number was expected");
        return whole(type, take(type, 1));
    }

    void integers(TPlyType type, long long n, std::vector<long long>& out) override {
        if (!PlyTypeIsInteger(type)) fail("a whole number was expected");
        const char* p = take(type, n);
        out.resize(size_t(n));
        for (long long& v : out) {
            v = whole(type, p);
            p += PlyTypeSize(type);
        }
    }

    void skip(TPlyType type, long long n) override { take(type, n); }

    void end() override {}

    long long bytesLeft() const override { return static_cast<long long>(bytes_.size() - pos_); }

    long long minValueBytes(TPlyType type) const override { return PlyTypeSize(type); }

    [[noreturn]] void fail(const std::string& message) const override {
        throw ElmkException(Format("%s %d of %d at byte %d: %s", element_->name, index_,
                                   element_->count, static_cast<long long>(start_), message));
    }

private:
    // The next n values of the type, refused when the file ends before them.
    const char* take(TPlyType type, long long n) {
        const size_t size = size_t(PlyTypeSize(type));
        if (n < 0 || static_cast<unsigned long long>(n) > (bytes_.size() - pos_) / size)
            fail("the file ends inside this record");
        const char* p = bytes_.data() + pos_;
        pos_ += size_t(n) * size;
        return p;
    }

    long long whole(TPlyType type, const char* p) const {
        switch (type) {
        case TPlyType::Int8:
            return Load<std::int8_t>(p, swap_);
        case TPlyType::UInt8:
            return Load<std::uint8_t>(p, swap_);
        case TPlyType::Int16:
            return Load<std::int16_t>(p, swap_);
        case TPlyType::UInt16:
            return Load<std::uint16_t>(p, swap_);
        case TPlyType::Int32:
            return Load<std::int32_t>(p, swap_);
        case TPlyType::UInt32:
            return Load<std::uint32_t>(p, swap_);
        default:
            return 0;
        }
    }

    std::string_view bytes_;
    size_t pos_;
    bool swap_;
    size_t start_ = 0;
    const TPlyElement* element_ = nullptr;
    long long index_ = 0;
};

} // namespace

std::unique_ptr<TPlyCursor> PlyBinaryCursor(std::string_view bytes, std::size_t offset,
                                            bool bigEndian) {
    return std::make_unique<BinaryCursor>(bytes, offset, bigEndian);
}
