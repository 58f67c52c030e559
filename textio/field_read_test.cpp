/*
 * Runs the field readers over tables of texts with known results, over random decimals, and over
 * values at the edge of each type's range. The tables cover the accepted and refused forms, while
 * the random test compares with `std::from_chars` bit for bit, on numbers that take both the quick
 * route and the general one. The range tests tell overflow, which is an error, from underflow,
 * which reads as zero.
 */
#include "textio/field_read.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace gw {
namespace {

TEST(FieldRead, Reals) {
    struct Case {
        const char* field;
        int decimals;
        int scale;
        bool ok;
        double expected;
    } cases[] = {
        {"     12345", 2, 0, true, 123.45},
        {"   1.5    ", 2, 0, true, 1.5},
        {"          ", 2, 0, true, 0.0},
        {" 1 2 3 4 5", 2, 0, true, 123.45},
        {"1.5E3", 0, 0, true, 1500.0},
        {"1.5D3", 0, 0, true, 1500.0},
        {"1.5e-3", 0, 0, true, 0.0015},
        {"1.5+3", 0, 0, true, 1500.0},
        {"1.5-3", 0, 0, true, 0.0015},
        {"-.25", 0, 0, true, -0.25},
        {"+7.", 0, 0, true, 7.0},
        {"15E1", 1, 0, true, 15.0}, // 1.5 x 10
        {"123", 0, 1, true, 12.3},
        {"1.0E2", 0, 1, true, 100.0},
        {"12a", 0, 0, false, 0},
        {"1.2.3", 0, 0, false, 0},
        {"1.5E", 0, 0, false, 0},
        {"1.5Q2", 0, 0, false, 0}, // only E and D letters mark an exponent
        {"1.5q2", 0, 0, false, 0},
        {"E5", 0, 0, false, 0},
        {".", 0, 0, false, 0},
        {"--1", 0, 0, false, 0},
        {"1e999999", 0, 0, false, 0},
        {"1e-999999", 0, 0, true, 0.0},
        {"0.1", 0, 0, true, 0.1},
    };
    for (const Case& c : cases) {
        // No row expects -999, so a reader that returned true without storing a value would fail
        // the comparison below.
        double value = -999;
        EXPECT_EQ(parse_real_field(c.field, c.decimals, c.scale, value), c.ok) << c.field;
        if (c.ok) {
            // This comparison allows a few units in the last place; exact rounding is checked by
            // the random test.
            EXPECT_DOUBLE_EQ(value, c.expected) << c.field;
        }
    }
}

TEST(FieldRead, SinglePrecisionIsRoundedOnce) {
    // Rounding through double first would give the neighbouring float.
    float value = 0;
    // The text lies just above 1 + 2^-24, the midpoint between 1 and the next float. A double
    // drops the final 1 and lands on the midpoint, which then rounds to even, giving 1.0f. With 33
    // significant digits the text is past the 19 that the quick route takes.
    ASSERT_TRUE(parse_real_field("1.00000005960464477539062500000001", 0, 0, value));
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));
    ASSERT_TRUE(parse_real_field("0.1", 0, 0, value));
    EXPECT_EQ(value, 0.1f);
}

// Short numbers take a quicker road than long ones; both must give the correctly rounded value
// of the text, which the C++ library's conversion gives.
TEST(FieldRead, ShortNumbersReadAsTheLibraryReadsThem) {
    // The fixed seed makes every run try the same texts, so a failure can be repeated.
    std::mt19937_64 random(20261231);
    const char* const marks[] = {"E", "e", "D", "d", ""}; // "": a bare signed exponent
    char text[80];
    char plain[80];
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        // Stays below 10^19, which fits in 64 bits and gives at most 19 digits to cut from.
        const std::uint64_t mantissa = random() % 10000000000000000000ull;
        const std::string zeros(static_cast<std::size_t>(random() % 3), '0');
        const std::string significand =
            zeros + std::to_string(mantissa).substr(0, static_cast<std::size_t>(digits));
        // The point may fall before the first digit or after the last, so forms such as .123 and
        // 123. occur too.
        const std::size_t point = static_cast<std::size_t>(random() % (significand.size() + 1));
        // With at most 19 significant digits the values stay well inside the range of float, so
        // both reads must succeed.
        const int exponent = static_cast<int>(random() % 31) - 15; // every value in range
        const bool negative = random() % 2 == 0;
        const char* mark = marks[random() % 5];
        const std::string before = significand.substr(0, point);
        const std::string after = significand.substr(point);
        // `%+d` writes the sign even for positive exponents; with an empty mark, that sign is all
        // that starts the exponent. 1.5 with exponent 3 becomes 1.5+3 here and 1.5e3 in `plain`,
        // since `from_chars` knows neither D nor a bare sign.
        std::snprintf(text, sizeof text, "%s%s.%s%s%+d", negative ? "-" : "", before.c_str(),
                      after.c_str(), mark, exponent);
        // The same number in the library's own notation.
        std::snprintf(plain, sizeof plain, "%s%s.%se%d", negative ? "-" : "", before.c_str(),
                      after.c_str(), exponent);
        const std::string_view word(text);
        float single = 0;
        double wide = 0;
        ASSERT_TRUE(parse_real_word(word, single)) << text;
        ASSERT_TRUE(parse_real_word(word, wide)) << text;
        const std::string_view library(plain);
        float single_expected = 0;
        double wide_expected = 0;
        std::from_chars(library.data(), library.data() + library.size(), single_expected);
        std::from_chars(library.data(), library.data() + library.size(), wide_expected);
        // -0.0 equals 0.0, so the value comparison alone would miss a lost sign.
        ASSERT_EQ(std::signbit(single), std::signbit(single_expected)) << text;
        ASSERT_EQ(single, single_expected) << text;
        ASSERT_EQ(wide, wide_expected) << text;
    }
    // Implied decimals and a scale factor take the same roads.
    float value = 0;
    ASSERT_TRUE(parse_real_field("12345", 2, 0, value));
    EXPECT_EQ(value, 123.45f);
    ASSERT_TRUE(parse_real_field("12345", 0, 3, value));
    EXPECT_EQ(value, 12.345f);
    // The digits 15 with exponent -3 - 1 = -4 give 15 / 10^4; subtracting the scale as well would
    // give 1.5e-6.
    ASSERT_TRUE(parse_real_field("1.5-3", 0, 3, value)); // an exponent: no scale factor
    EXPECT_EQ(value, 1.5e-3f);
}

TEST(FieldRead, TooLargeForTheVariableIsAConversionError) {
    // Many digits with a small exponent overflow as surely as a large exponent does.
    float single = -1;
    // 41 significant digits and an exponent of -1 sum to 40, above zero, so the out-of-range
    // result counts as overflow.
    EXPECT_FALSE(parse_real_field("1234567890123456789012345678901234567890.0", 0, 0, single));
    EXPECT_FALSE(parse_real_field("4E38", 0, 0, single));
    EXPECT_TRUE(
        parse_real_field("0.00000000000000000000000000000000000000000000001", 0, 0, single));
    // The failed reads left -1 in `single`, so the zero must come from this read.
    EXPECT_EQ(single, 0.0f); // too small reads as zero
    double wide = -1;
    // Both texts exceed the 256-character compaction buffer, so they also exercise the fallback to
    // a string. 10^310 is beyond a double, 10^300 is not.
    EXPECT_FALSE(parse_real_field("1" + std::string(310, '0') + ".5", 0, 0, wide));
    EXPECT_TRUE(parse_real_field("1" + std::string(300, '0') + ".5", 0, 0, wide));
    EXPECT_DOUBLE_EQ(wide, 1e300);
}

TEST(FieldRead, Integers) {
    // The two rows around 2147483648 show that the sign decides: the magnitude passes the loop's
    // limit either way, but only the negative value fits. Its expected value is written as a
    // subtraction because 2147483648 itself is no int literal.
    struct Case {
        const char* field;
        bool ok;
        std::int32_t expected;
    } cases[] = {
        {"   42", true, 42},
        {"  -42", true, -42},
        {"     ", true, 0},
        {" 4 2 ", true, 42},
        {"+7", true, 7},
        {"4.2", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"12x", false, 0},
        {"1-2", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = -1;
        EXPECT_EQ(parse_integer_field(c.field, value), c.ok) << c.field;
        if (c.ok) {
            EXPECT_EQ(value, c.expected) << c.field;
        }
    }
}

} // namespace
} // namespace gw
