#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/CoordLines.h"
#include "io/PlyCursor.h"
#include "io/PointRows.h"
#include "io/Tokens.h"

#include <charconv>

namespace {

class TextCursor : public TPlyCursor {
public:
    TextCursor(std::string_view body, int firstLine) : text_(body), line_(firstLine - 1) {}

    void begin(const TPlyElement& e, long long index) override {
        element_ = &e;
        index_ = index;
        words_.clear();
        next_ = 0;
        while (words_.empty()) {
            if (pos_ >= text_.size()) {
                ++line_; // the fault is on the line after the last one
                fail("the file ends before this record");
            }
            size_t end = text_.find('\n', pos_);
            if (end == std::string_view::npos) end = text_.size();
            SplitWords(text_.substr(pos_, end - pos_), words_);
            pos_ = end + 1;
            ++line_;
        }
    }

    double real(TPlyType) override {
        const std::string_view w = word();
        try {
            return PointDecimalValue(w);
        } catch (const ElmkException& e) {
            raise(e.what());
        }
    }

    long long integer(TPlyType) override {
        const std::string_view w = word();
        long long v = 0;
        auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || ptr != w.data() + w.size())
            fail("'" + std::string(w) + "' is not a whole number");
        return v;
    }

    void integers(TPlyType type, long long n, std::vector<long long>& out) override {
        if (n > static_cast<long long>(words_.size() - next_)) tooFew();
        out.resize(size_t(n));
        for (long long& v : out)
            v = integer(type);
    }

    void skip(TPlyType, long long n) override {
        if (n > static_cast<long long>(words_.size() - next_)) tooFew();
        next_ += size_t(n);
    }

    void end() override {
        if (next_ < words_.size()) fail("more values than the element's properties take");
    }

    long long bytesLeft() const override {
        return pos_ >= text_.size() ? 0 : static_cast<long long>(text_.size() - pos_);
    }

    // A character and a blank or line end after it.
    long long minValueBytes(TPlyType) const override { return 2; }

    [[noreturn]] void fail(const std::string& message) const override { raise(message); }

private:
    // fail() without the virtual call, so that the compiler sees it never returns.
    [[noreturn]] void raise(const std::string& message) const {
        throw LineError(
            line_, Format("%s %d of %d: %s", element_->name, index_, element_->count, message));
    }

    [[noreturn]] void tooFew() const { raise("fewer values than the element's properties take"); }

    std::string_view word() {
        if (next_ >= words_.size()) tooFew();
        return words_[next_++];
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_;
    std::vector<std::string_view> words_;
    size_t next_ = 0;
    const TPlyElement* element_ = nullptr;
    long long index_ = 0;
};

} // namespace

std::unique_ptr<TPlyCursor> PlyTextCursor(std::string_view body, int firstLine) {
    return std::make_unique<TextCursor>(body, firstLine);
}
