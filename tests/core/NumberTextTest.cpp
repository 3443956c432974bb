// The fast number text of the result files must give exactly the characters of Format, whose
// exact decimal expansion is the reference: edge values, exact ties, both decimal characters and
// many random values over the whole range of doubles.
#include "core/NumberText.h"
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/TextWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

namespace {

std::string Scientific(double x) {
    char buf[64];
    return std::string(buf, WriteScientific(buf, x));
}

// Values whose text is hard to get right: powers of ten and the neighbours of the edges of the
// fast range, the largest and smallest doubles, and exact ties at the digit that is rounded.
std::vector<double> EdgeValues() {
    std::vector<double> v = {0.0,
                             -0.0,
                             1.5,
                             -1.5,
                             0.1,
                             1.0 / 3,
                             2.0 / 3,
                             9.5,
                             99999999999999.95,
                             999999999999999.4,
                             999999999999999.5,
                             9999999999999999.0,
                             1234567890123455.0, // 16 digits ending in 5: a tie at 15 digits
                             1234567890123445.0,
                             -1234567890123455.0,
                             4503599627370497.0,
                             9007199254740991.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::epsilon(),
                             0.00390625, // 1/256: a tie at 7 decimals
                             -0.00390625,
                             0.5e-7,
                             2.675,
                             12.125,
                             0.125,
                             1e-7,
                             5e-8,
                             4.9999999999999e-8};
    for (int e = -330; e <= 308; ++e) {
        double p = std::pow(10.0, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), -p});
    }
    for (int k = 1; k < 4096; k += 7)
        v.push_back(k / 4096.0 + k); // short binary fractions: ties at several precisions
    return v;
}

std::vector<double> RandomValues(int count) {
    std::mt19937_64 gen(20240611);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 45);
    std::vector<double> v;
    for (int i = 0; i < count; ++i) {
        // Any bit pattern (skipping the non-finite ones), then values of everyday magnitudes.
        std::uint64_t bits = gen();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) v.push_back(x);
        double y = unit(gen) * std::pow(10.0, exponent(gen));
        v.push_back(gen() % 2 ? y : -y);
    }
    return v;
}

TEST(NumberText, ScientificIsFormatText) {
    std::vector<double> values = EdgeValues();
    std::vector<double> random = RandomValues(15000);
    values.insert(values.end(), random.begin(), random.end());
    for (char decimal : {'.', ','}) {
        DecimalCharScope scope(decimal);
        for (double x : values)
            ASSERT_EQ(Scientific(x), Format("%e", x)) << x;
    }
    EXPECT_EQ(Scientific(1234567890123455.0), "1.23456789012346E+015");
    EXPECT_EQ(Scientific(-0.0), "-0.00000000000000E+000");
    EXPECT_EQ(Scientific(std::numeric_limits<double>::max()), "1.79769313486232E+308");
}

TEST(NumberText, FixedIsFormatText) {
    // Huge values take hundreds of digits in fixed notation: a few of them are enough.
    std::vector<double> values = {1e300, -1e25, std::numeric_limits<double>::max()};
    for (double x : EdgeValues())
        if (std::fabs(x) < 1e22) values.push_back(x);
    for (double x : RandomValues(3000))
        if (std::fabs(x) < 1e22) values.push_back(x);
    for (char decimal : {'.', ','}) {
        DecimalCharScope scope(decimal);
        for (int decimals : {0, 2, 5, 7, 9, 12}) {
            std::ostringstream out;
            std::string want;
            {
                TTextWriter w(out, 300); // small, so that many values cross a buffer's end
                for (double x : values) {
                    w.fixed(x, decimals);
                    w.put('|');
                    w.fixed(x, 12, decimals);
                    w.put('\n');
                    want +=
                        Format("%.*f", decimals, x) + "|" + Format("%*.*f", 12, decimals, x) + "\n";
                }
            }
            ASSERT_EQ(out.str(), want) << "decimals " << decimals;
        }
    }
    std::ostringstream out;
    {
        TTextWriter w(out);
        w.fixed(0.00390625, 7);
        w.put(' ');
        w.fixed(-0.00000001, 7);
        w.put(' ');
        w.fixed(-2.5, 6, 0);
    }
    EXPECT_EQ(out.str(), "0.0039063 0.0000000     -3");
}

TEST(NumberText, FloatToStrFIsItsText) {
    // The layouts of the LMK coordinates (7, 5), the VNX and CSV specimens (6, 5) and SCALE=.
    std::vector<double> values = {1e300, -1e25, 1234567.5, 12345678.0, 9999999.5, 999999.95};
    for (double x : EdgeValues())
        if (std::fabs(x) < 1e22) values.push_back(x);
    for (double x : RandomValues(4000))
        if (std::fabs(x) < 1e22) values.push_back(x);
    for (char decimal : {'.', ','}) {
        DecimalCharScope scope(decimal);
        for (auto [precision, digits] : {std::pair{7, 5}, {6, 5}, {8, 6}, {15, 9}, {3, 2}}) {
            std::ostringstream out;
            std::string want;
            {
                TTextWriter w(out, 300);
                for (double x : values) {
                    w.floatToStrF(x, precision, digits);
                    w.put('\n');
                    want += FloatToStrF(x, precision, digits) + "\n";
                }
            }
            ASSERT_EQ(out.str(), want) << precision << " " << digits;
        }
    }
}

TEST(NumberText, WriterTextsAndErrors) {
    std::ostringstream out;
    {
        TTextWriter w(out, 16);
        w.put("a long text that is longer than the buffer ");
        w.integer(-1234567890123LL);
        w.put(' ');
        w.scientific(-0.000123);
        w.put(' ');
        w.fixed(1.0, 300, 1); // wider than the buffer
    }
    EXPECT_EQ(out.str(), "a long text that is longer than the buffer -1234567890123 "
                         "-1.23000000000000E-004 " +
                             std::string(297, ' ') + "1.0");
    char buf[64];
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(WriteScientific(buf, bad), ElmkException);
        EXPECT_THROW(TryWriteFixed(buf, bad, 2), ElmkException);
    }
}

} // namespace
