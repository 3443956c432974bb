// The fast path scales the value by a power of ten in the x87 extended format (64-bit
// mantissa), where the rounding leaves an error far below the last digit written. The rounded
// digits are then certain unless the scaled value lies close to a rounding tie; those values go
// through Format, whose exact expansion rounds ties away from zero.
#include "core/NumberText.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The x87 extended format: a 64-bit mantissa stored in the first eight bytes.
constexpr bool kExtendedPrecision =
    std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little;

// 10^0 .. 10^27 are exact with a 64-bit mantissa (5^27 < 2^64).
constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                  1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                  1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kMaxPow10 = 27;
// 10^0 .. 10^22 are exact doubles.
constexpr double kDoublePow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The same as integers, 10^0 .. 10^19.
constexpr std::uint64_t kIntPow10[] = {1ULL,
                                       10ULL,
                                       100ULL,
                                       1000ULL,
                                       10000ULL,
                                       100000ULL,
                                       1000000ULL,
                                       10000000ULL,
                                       100000000ULL,
                                       1000000000ULL,
                                       10000000000ULL,
                                       100000000000ULL,
                                       1000000000000ULL,
                                       10000000000000ULL,
                                       100000000000000ULL,
                                       1000000000000000ULL,
                                       10000000000000000ULL,
                                       100000000000000000ULL,
                                       1000000000000000000ULL,
                                       10000000000000000000ULL};

constexpr char kDigitPairs[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

// Writes the `count` lowest decimal digits of v, zero-padded, so that they end just before end.
void WriteDigitsBefore(char* end, std::uint32_t v, int count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (count) *--end = static_cast<char>('0' + v % 10);
}

// The same for up to 16 digits, in two independent halves of 8.
void WriteLongDigitsBefore(char* end, std::uint64_t v, int count) {
    if (count <= 8) {
        WriteDigitsBefore(end, static_cast<std::uint32_t>(v), count);
        return;
    }
    WriteDigitsBefore(end, static_cast<std::uint32_t>(v % 100000000), 8);
    WriteDigitsBefore(end - 8, static_cast<std::uint32_t>(v / 100000000), count - 8);
}

void CheckFinite(double x) {
    if (!std::isfinite(x)) throw ElmkException("Invalid floating point operation");
}

// 10^k for |k| <= kMaxScale, correctly rounded to the extended format (glibc's strtold rounds
// correctly): exact up to 10^27, within half a unit in the last place beyond.
constexpr int kMaxScale = 400;
const long double* PowersOfTen() {
    static const std::vector<long double> table = [] {
        std::vector<long double> t(2 * kMaxScale + 1);
        for (int k = -kMaxScale; k <= kMaxScale; ++k)
            t[size_t(k + kMaxScale)] = std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
        return t;
    }();
    return table.data() + kMaxScale;
}

// a × 10^k: one rounding when 10^k is exact (k = -27 .. 27: a division for k < 0), two beyond,
// a relative error below 2^-63 either way.
bool Scaled(double a, int k, long double& y) {
    if (k < -kMaxScale || k > kMaxScale) return false;
    const auto x = static_cast<long double>(a);
    if (k >= 0)
        y = x * (k <= kMaxPow10 ? kPow10[k] : PowersOfTen()[k]);
    else
        y = k >= -kMaxPow10 ? x / kPow10[-k] : x * PowersOfTen()[k];
    return true;
}

// The integer nearest y (0 <= y < 2^62), or false when y is too close to a tie to tell.
// `window` bounds the rounding error of y with a wide margin. Adding 1.5 x 2^63 leaves the
// rounded integer in the low bits of the 64-bit mantissa, which spares the slow change of the
// x87 rounding mode that a conversion to an integer type needs.
bool RoundScaled(long double y, long double window, std::uint64_t& n) {
    constexpr long double kShift = 0x1.8p63L;
    const long double shifted = y + kShift;
    const long double frac = y - (shifted - kShift); // in [-0.5, 0.5]
    if (std::fabs(frac) > 0.5L - window) return false;
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, &shifted, sizeof mantissa);
    n = mantissa - (std::uint64_t(3) << 62);
    return true;
}

// The `precision` (1 .. 15) significant digits of a > 0 and its decimal exponent.
bool SignificantDigits(double a, int precision, std::uint64_t& digits, int& exponent) {
    if constexpr (!kExtendedPrecision) return false;
    const std::uint64_t low = kIntPow10[precision - 1];
    const std::uint64_t high = kIntPow10[precision];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023; // subnormals fall out below
    // 2^b <= a < 2^(b+1), so the decimal exponent is floor(b log10 2) or the next one.
    int e = (binaryExponent * 78913) >> 18;
    long double y = 0;
    if (!Scaled(a, precision - 1 - e, y)) return false;
    if (y >= kPow10[precision] && (++e, !Scaled(a, precision - 1 - e, y))) return false;
    if (y < kPow10[precision - 1] || y >= kPow10[precision]) return false;
    // y < 2^50 with a relative error below 2^-63: its error is below 2^-13.
    if (!RoundScaled(y, 1.0L / 1024, digits)) return false;
    if (digits == high) {
        digits = low;
        ++e;
    }
    exponent = e;
    return digits >= low && digits < high;
}

char* CopyText(char* p, const std::string& s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

} // namespace

char* WriteScientific(char* p, double x) {
    CheckFinite(x);
    std::uint64_t digits = 0;
    int e = 0;
    if (x == 0) {
        if (std::signbit(x)) *p++ = '-';
    } else if (!SignificantDigits(std::fabs(x), 15, digits, e)) {
        return CopyText(p, Format("%e", x));
    } else if (x < 0) {
        *p++ = '-';
    }
    *p = static_cast<char>('0' + digits / 100000000000000ULL);
    p[1] = DecimalChar();
    WriteLongDigitsBefore(p + 16, digits % 100000000000000ULL, 14);
    p += 16;
    *p++ = 'E';
    *p++ = e < 0 ? '-' : '+';
    WriteDigitsBefore(p + 3, static_cast<std::uint32_t>(e < 0 ? -e : e), 3);
    return p + 3;
}

char* TryWriteFixed(char* p, double x, int decimals) {
    CheckFinite(x);
    if constexpr (!kExtendedPrecision) return nullptr;
    if (decimals < 0 || decimals > 9) return nullptr;
    const double a = std::fabs(x);
    // Below 2^52 the rounding error of the scaled value is below 2^-12.
    if (!(a < 4.0e15 / static_cast<double>(kIntPow10[decimals]))) return nullptr;
    std::uint64_t n = 0;
    if (!RoundScaled(static_cast<long double>(a) * kPow10[decimals], 1.0L / 512, n)) return nullptr;
    if (x < 0 && n != 0) *p++ = '-';
    const std::uint64_t unit = kIntPow10[decimals];
    p = std::to_chars(p, p + kFixedChars, n / unit).ptr;
    if (decimals == 0) return p;
    *p++ = DecimalChar();
    WriteLongDigitsBefore(p + decimals, n % unit, decimals);
    return p + decimals;
}

char* TryWriteFloatToStrF(char* p, double x, int precision, int digits) {
    CheckFinite(x);
    if (precision < 1 || precision > 15) return nullptr;
    if (x == 0) return TryWriteFixed(p, 0.0, digits);
    std::uint64_t n = 0;
    int e = 0;
    if (!SignificantDigits(std::fabs(x), precision, n, e) || e + 1 > precision) return nullptr;
    // The value of those digits, as the nearest double: one correctly rounded operation on
    // exact operands, as reading its text back would give.
    const int k = e - (precision - 1);
    if (k < -22 || k > 22) return nullptr;
    const double power = k < 0 ? kDoublePow10[-k] : kDoublePow10[k];
    const double magnitude =
        k < 0 ? static_cast<double>(n) / power : static_cast<double>(n) * power;
    return TryWriteFixed(p, x < 0 ? -magnitude : magnitude, digits);
}
