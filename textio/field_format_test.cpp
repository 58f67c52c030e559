#include "textio/field_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace gw {
namespace {

struct RealCase {
    char kind; // F, E or G
    int width;
    int decimals;
    int scale;
    double value;
    const char* expected;
};

std::string write_real(const RealCase& c) {
    std::string out;
    if (c.kind == 'F')
        append_fixed_field(out, c.value, c.width, c.decimals, c.scale);
    else if (c.kind == 'E')
        append_exponent_field(out, c.value, c.width, c.decimals, c.scale);
    else
        append_general_field(out, c.value, c.width, c.decimals, c.scale);
    return out;
}

TEST(FieldFormat, RealFields) {
    const RealCase cases[] = {
        // Fixed point
        {'F', 6, 1, 0, 12.34, "  12.3"},
        {'F', 6, 1, 0, -12.36, " -12.4"},
        {'F', 6, 1, 0, 12345.6, "******"},
        {'F', 5, 2, 0, 0.5, " 0.50"},
        {'F', 3, 2, 0, 0.5, ".50"}, // the leading zero gives way
        {'F', 4, 2, 0, -0.5, "-.50"},
        {'F', 3, 2, 0, -0.5, "***"},
        {'F', 6, 2, 0, -0.001, " -0.00"}, // negative values keep their sign
        {'F', 5, 0, 0, 2.5, "   2."},     // ties go to even
        {'F', 5, 0, 0, 3.5, "   4."},
        {'F', 8, 3, 0, 0.0, "   0.000"},
        {'F', 10, 2, 0, 1e6, "1000000.00"},
        {'F', 14, 2, 0, -123456.789, "    -123456.79"},
        {'F', 8, 2, 1, 1.234, "   12.34"}, // 1P multiplies by 10
        {'F', 8, 2, -1, 1.234, "    0.12"},
        // float values are written from their exact binary value
        {'F', 12, 9, 0, static_cast<double>(0.1f), " 0.100000001"},
        // Exponent form
        {'E', 12, 4, 0, 1234.56, "  0.1235E+04"},
        {'E', 12, 4, 0, -0.000123456, " -0.1235E-03"},
        {'E', 17, 4, 1, 1234.56, "       1.2346E+03"},
        {'E', 12, 4, 2, 1234.56, "  12.346E+02"},
        {'E', 12, 4, -1, 1234.56, "  0.0123E+05"},
        {'E', 10, 4, 0, 0.0, "0.0000E+00"},
        {'E', 12, 4, 1, 0.0, "  0.0000E+00"}, // zero keeps the exponent 0 under a scale factor
        {'E', 12, 4, -1, 0.0, "  0.0000E+00"},
        {'E', 10, 4, 0, -1.0, "-.1000E+01"},
        {'E', 12, 4, 0, 1.0e120, "  0.1000+121"},
        {'E', 12, 4, 0, 1.0e-120, "  0.1000-119"},
        {'E', 8, 4, 0, 1.0, "********"},
        // General form
        {'G', 15, 7, 0, 1.0, "   1.000000    "},
        {'G', 15, 7, 0, 1.0e8, "  0.1000000E+09"},
        {'G', 15, 7, 0, 0.0, "   0.000000    "},
        {'G', 15, 7, 0, 0.1, "  0.1000000    "},
        {'G', 15, 7, 0, 0.05, "  0.5000000E-01"},
        {'G', 15, 7, 0, 1234567.0, "   1234567.    "},
        {'G', 15, 7, 0, 12345678.0, "  0.1234568E+08"},
        {'G', 15, 7, 0, 9999999.6, "  0.1000000E+08"}, // rounding decides the form
        {'G', 15, 7, 0, 0.099999999, "  0.1000000    "},
        {'G', 15, 7, 0, -273.15, "  -273.1500    "},
        {'G', 15, 7, 0, static_cast<double>(123.4567f), "   123.4567    "},
        {'G', 16, 9, 0, 2.5, "  2.50000000    "},
        {'G', 19, 9, 0, 100.0, "     100.000000    "},
        {'G', 11, 4, 0, 12.5, "  12.50    "},
        {'G', 11, 4, 1, 12345.0, " 1.2345E+04"}, // the scale factor applies in exponent form
        {'G', 11, 4, 1, 12.5, "  12.50    "},    // and not in fixed form
        {'G', 13, 9, 0, 0.1, "*************"},
        {'G', 14, 9, 0, 0.1, ".100000000    "}, // fits only without its leading zero
        {'G', 14, 6, 0, 1.0e-5, "  0.100000E-04"},
        {'G', 3, 1, 0, 0.0, "***"}, // a zero too wide for its field, as any other value
        {'G', 4, 1, 0, 0.0, "****"},
        {'G', 4, 1, 0, 1.0, "****"},
        {'G', 5, 1, 0, 0.0, "*****"},
        {'G', 6, 1, 0, 0.0, "0.    "},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(write_real(c), c.expected)
            << c.kind << c.width << "." << c.decimals << " scale " << c.scale << " of " << c.value;
    }
}

TEST(FieldFormat, IntegerFields) {
    struct Case {
        std::int64_t value;
        int width;
        int min_digits;
        const char* expected;
    } cases[] = {
        {3, 2, 2, "03"},      {42, 5, 1, "   42"},
        {-42, 5, 1, "  -42"}, {-3, 3, 2, "-03"},
        {100, 2, 2, "**"},    {-10, 2, 1, "**"},
        {0, 4, 0, "    "},    {0, 4, 1, "   0"},
        {7, 3, 3, "007"},     {2147483647, 10, 1, "2147483647"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_integer_field(out, c.value, c.width, c.min_digits);
        EXPECT_EQ(out, c.expected) << c.value << " I" << c.width << "." << c.min_digits;
    }
}

TEST(FieldFormat, TextFields) {
    std::string out;
    append_text_field(out, "ABCDEF", 3);
    append_text_field(out, "AB", 4);
    EXPECT_EQ(out, "ABC  AB");
}

TEST(FieldFormat, NonFiniteValuesDoNotCrash) {
    std::string out;
    append_general_field(out, std::numeric_limits<double>::infinity(), 15, 7);
    append_fixed_field(out, std::numeric_limits<double>::quiet_NaN(), 6, 1);
    EXPECT_EQ(out, "       Infinity   NaN");
    // The short forms where the long ones do not fit, whatever the digits and scale factor.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int width;
        int decimals;
        int scale;
        const char* expected;
    } cases[] = {
        {-inf, 9, 7, 0, "-Infinity"},  {-inf, 8, 7, 0, "    -Inf"},
        {inf, 3, 12, 2, "Inf"},        {-inf, 3, 1, 0, "***"},
        {std::nan(""), 2, 0, 0, "**"}, {std::nan(""), 5, 30, 0, "  NaN"},
    };
    for (const auto& c : cases) {
        out.clear();
        append_general_field(out, c.value, c.width, c.decimals, c.scale);
        EXPECT_EQ(out, c.expected) << c.value << " G" << c.width << "." << c.decimals;
        char field[16];
        write_general_single(field, static_cast<float>(c.value), c.width, c.decimals, c.scale);
        EXPECT_EQ(std::string(field, static_cast<std::size_t>(c.width)), c.expected);
    }
}

} // namespace
} // namespace gw

namespace gw {
namespace {

// The digits of E-form output against the C library's exactly rounded conversion.
void expect_exact_digits(double x, int decimals) {
    std::string out;
    append_exponent_field(out, x, 30, decimals);
    char reference[64];
    std::snprintf(reference, sizeof reference, "%.*e", decimals - 1, x);
    std::string expected_digits;
    for (char* p = reference; *p != 'e'; ++p)
        if (*p != '.') expected_digits += *p;
    const std::size_t point = out.find('.');
    ASSERT_EQ(out.substr(point + 1, static_cast<std::size_t>(decimals)), expected_digits)
        << x << " E30." << decimals << " gave " << out;
}

// Float bit patterns of every magnitude, at the digit counts the layouts use.
TEST(FieldFormat, ManySignificantDigits) {
    // More digits than a double holds: the exact binary value, digit by digit.
    std::string zeros(97, '0');
    std::string out;
    append_general_field(out, 551.0, 110, 100);
    EXPECT_EQ(out, std::string(5, ' ') + "551." + zeros + "    ");
    out.clear();
    append_exponent_field(out, -551.0, 110, 100);
    EXPECT_EQ(out, std::string(3, ' ') + "-0.551" + zeros + "E+03");
    out.clear();
    append_general_field(out, 551.0, 1, 72); // no room at all
    EXPECT_EQ(out, "*");
}

TEST(FieldFormat, SingleDigitsMatchExactRounding) {
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        float x;
        std::uint32_t bits = state & 0x7fffffffu;
        if ((bits >> 23) == 0xff) continue; // not finite
        std::memcpy(&x, &bits, sizeof x);
        if (x == 0.0f) continue;
        for (int decimals : {4, 6, 7, 9}) expect_exact_digits(x, decimals);
    }
}

// Gw.d of a float as the C library's conversions give it: %f for the fixed form, the digits
// of %e for the exponent form.
std::string reference_general(float value, int width, int decimals) {
    const double x = static_cast<double>(value);
    char text[128];
    std::snprintf(text, sizeof text, "%.*e", decimals - 1, x);
    const char* e = std::strchr(text, 'e');
    const int n = std::atoi(e + 1) + 1;
    std::string body;
    int room = width;
    if (n >= 0 && n <= decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals - n, std::fabs(x));
        body = text;
        if (decimals == n) body += '.';
        room = width - 4;
    } else {
        std::string digits;
        for (const char* p = value < 0 ? text + 1 : text; p < e; ++p)
            if (*p != '.') digits += *p;
        std::snprintf(text, sizeof text, "E%c%02d", n < 0 ? '-' : '+', n < 0 ? -n : n);
        body = "0." + digits + text;
    }
    if (value < 0) body.insert(0, "-");
    if (static_cast<int>(body.size()) > room) {
        const std::size_t zero = value < 0 ? 1 : 0;
        if (body.compare(zero, 2, "0.") == 0) body.erase(zero, 1);
    }
    if (static_cast<int>(body.size()) > room)
        return std::string(static_cast<std::size_t>(width), '*');
    std::string field(static_cast<std::size_t>(room) - body.size(), ' ');
    field += body;
    field.resize(static_cast<std::size_t>(width), ' ');
    return field;
}

// The G fields the programs write (G15.7 arrays, G18.8 line points, G13.5 and G11.4 captions
// and listings) of float bit patterns of every magnitude, half of them with few mantissa bits
// so that exact ties come up.
TEST(FieldFormat, SingleGeneralFieldsMatchTheCLibrary) {
    struct Form {
        int width;
        int decimals;
    };
    const Form forms[] = {{15, 7}, {18, 8}, {13, 5}, {11, 4}, {16, 9}, {8, 7}};
    std::uint32_t state = 2024;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        std::uint32_t bits = state;
        if (i % 2 == 0) bits &= 0xfffe0000u; // seven mantissa bits
        if (((bits >> 23) & 0xffu) == 0xffu) continue;
        float x = 0.0f;
        std::memcpy(&x, &bits, sizeof x);
        if (x == 0.0f) continue;
        for (const Form& form : forms) {
            std::string out;
            append_general_single(out, x, form.width, form.decimals);
            ASSERT_EQ(out, reference_general(x, form.width, form.decimals))
                << x << " G" << form.width << "." << form.decimals;
            char field[32];
            write_general_single(field, x, form.width, form.decimals);
            ASSERT_EQ(std::string(field, static_cast<std::size_t>(form.width)), out);
        }
    }
}

// Fw.d as the C library's %f gives it (its zero before the point dropped where the field is
// too narrow for it).
std::string reference_fixed(double x, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    std::string body = text;
    if (decimals == 0) body += '.';
    const std::size_t zero = x < 0 ? 1 : 0;
    if (static_cast<int>(body.size()) > width && decimals > 0 && body.compare(zero, 2, "0.") == 0)
        body.erase(zero, 1);
    if (static_cast<int>(body.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

// F fields of single and double values of every magnitude the fields show, a third of them on
// or near a half of the last decimal.
TEST(FieldFormat, FixedFieldsMatchTheCLibrary) {
    struct Form {
        int width;
        int decimals;
    };
    const Form forms[] = {{7, 3}, {8, 2}, {12, 1}, {9, 0}, {14, 2}, {20, 7}, {5, 2}, {16, 9}};
    std::uint64_t state = 77;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>((state >> 3) % 16) - 8;
        double x = (1.0 + mantissa) * std::pow(10.0, exponent);
        if (i % 3 == 0) x = std::round(x * 100.0) / 100.0 + 0.005;
        if (i % 2 == 0) x = static_cast<double>(static_cast<float>(x));
        if (state & 4) x = -x;
        for (const Form& form : forms) {
            std::string out;
            append_fixed_field(out, x, form.width, form.decimals);
            ASSERT_EQ(out, reference_fixed(x, form.width, form.decimals))
                << x << " F" << form.width << "." << form.decimals;
        }
    }
}

// Doubles from 1e-25 to 1e25, a third of them near halves of a last digit.
TEST(FieldFormat, DoubleDigitsMatchExactRounding) {
    std::uint64_t state = 987654321;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>((state >> 3) % 50) - 25;
        double x = (1.0 + mantissa) * std::pow(10.0, exponent);
        if (i % 3 == 0) x = std::round(x * 1e4) / 1e4 + 0.00005;
        for (int decimals : {4, 7, 9}) expect_exact_digits(x, decimals);
    }
}

} // namespace
} // namespace gw
