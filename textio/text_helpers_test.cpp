/*
 * Checks the text helpers on small literals and the number helpers on tables of value, settings
 * and exact expected text. In-place helpers are given a fresh copy or a reassigned text, and
 * blanks in the expected strings count, since keeping the length is part of what is tested.
 * Refusals are caught as a Stop whose status and message are examined.
 */
#include "textio/text_helpers.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace gw {
namespace {

TEST(LeftAdjust, ShiftsLeftKeepingTheLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  ab c ", "ab c   "}, {"ab", "ab"}, {"    ", "    "}, {"", ""}, {" x", "x "}};
    for (const auto& [text, expected] : cases) {
        std::string t = text;
        left_adjust(t);
        EXPECT_EQ(t, expected) << '"' << text << '"';
    }
}

// The second call passes a count beyond the end, which is clipped to the text's length; the bytes
// of the last letter lie outside a to z and stay.
TEST(ToUpperCase, ChangesOnlyLettersAmongTheFirstCount) {
    std::string t = "abc1z_ä";
    to_upper_case(t, 2);
    EXPECT_EQ(t, "ABc1z_ä");
    to_upper_case(t, 100);
    EXPECT_EQ(t, "ABC1Z_ä");
}

TEST(BlankPadding, PadsOrCutsAndTrimsTrailingBlanks) {
    EXPECT_EQ(blank_padded("ab", 4), "ab  ");
    EXPECT_EQ(blank_padded("abcdef", 3), "abc");
    EXPECT_EQ(blank_padded("", 0), "");
    // Trimming blanks alone stops at the tab; with tabs_too the tab and the blank before it go as
    // well.
    std::string t = " a b \t ";
    trim_trailing_blanks(t);
    EXPECT_EQ(t, " a b \t");
    trim_trailing_blanks(t, true);
    EXPECT_EQ(t, " a b");
    t = "   ";
    trim_trailing_blanks(t);
    EXPECT_EQ(t, "");
    EXPECT_EQ(upper_case_copy("mixed Case 1"), "MIXED CASE 1");
}

TEST(SqueezeBlanks, RemovesBlanksAndClearsTheRest) {
    std::string t = "l 01 _sp";
    int n = 8;
    squeeze_blanks(t, n);
    EXPECT_EQ(t, "l01_sp  ");

    t = "ab cd ef";
    // Only "ab c" lies within the count: it closes up to "abc", and "d ef" is blanked, not moved.
    n = 4;
    squeeze_blanks(t, n);
    EXPECT_EQ(t, "abc     ");
}

TEST(SqueezeBlanks, CapKeptOrWrittenBack) {
    const std::string seventy(70, 'x');
    std::string t = seventy;
    int n = 70;
    squeeze_blanks(t, n, SqueezeCap{64, false});
    EXPECT_EQ(t, std::string(64, 'x') + std::string(6, ' '));
    EXPECT_EQ(n, 70) << "the caller's count is kept";

    t = std::string(1100, 'y');
    // The count exceeds both the cap and the 1100 characters of text; the cap applies first, so
    // 1024 characters stay and the first blank is at index 1024.
    n = 2000;
    squeeze_blanks(t, n, SqueezeCap{1024, true});
    EXPECT_EQ(n, 1024) << "the capped count is written back";
    EXPECT_EQ(t.find(' '), 1024u);
}

TEST(NumberText, TableOfCases) {
    struct Case {
        float value;
        int decimals;
        std::string expected;
    };
    // 3.0e9 would fit 20 columns but is beyond the integer range, while 1.0e25 with decimals is
    // too wide for the field; both give asterisks. A decimal count of -1 acts like 0.
    const std::vector<Case> cases = {
        {2.5f, 3, "2.500"},
        {7.0f, 0, "7"},
        {1234.6f, 0, "1235"},
        {2.5f, 0, "3"},
        {-2.5f, -1, "-3"},
        {0.05f, 2, "0.05"},
        {-0.5f, 1, "-0.5"},
        {1.0e25f, 2, std::string(20, '*')},
        {3.0e9f, 0, std::string(20, '*')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number_text(c.value, c.decimals), c.expected) << c.value << " d=" << c.decimals;
}

TEST(NumberText, MoreThanNineDecimalsIsRefused) {
    try {
        // If number_text returned, FAIL would record the failure and leave the lambda.
        gw::testing::rethrow_as_stop([&] {
            number_text(1.0f, 10);
            FAIL() << "expected a stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_NE(stop.error_text.find("10 decimals"), std::string::npos);
    }
}

TEST(RoundSignificant, ValueWithoutDigits) {
    // Infinity has no decimal exponent to count digits from, so it goes straight to number_text.
    float v = INFINITY;
    EXPECT_EQ(round_significant(v, 2, 0), std::string(20, '*'));
}

TEST(RoundSignificant, TableOfCases) {
    struct Case {
        float value;
        int digits;
        int flag;
        float rounded;
        std::string text;
    };
    // For 87 with 1 digit the exponent and f are both 1, so 8.7 + 0.5 truncates to 9 and gives 90.
    // For 0.15 with flag 1 the extra digit makes f -1, and 1.5 + 0.5 gives 2 tenths.
    const std::vector<Case> cases = {
        {1234.5f, 3, 0, 1230.0f, "1230"},
        {1534.0f, 3, 1, 1534.0f, "1534"},
        {2534.0f, 3, 1, 2530.0f, "2530"},
        {0.0456f, 2, 0, 0.05f, "0.05"},
        {0.0f, 3, 0, 0.0f, "0"},
        {-1234.5f, 3, 0, -1230.0f, "-1230"},
        {5.0f, 1, 0, 5.0f, "5"},
        {87.0f, 1, 0, 90.0f, "90"},
        // Below 1 the exponent is truncated towards zero: 0.15 has exponent 0.
        {0.15f, 1, 1, 0.2f, "0.2"},
    };
    for (const Case& c : cases) {
        float v = c.value;
        const std::string text = round_significant(v, c.digits, c.flag);
        // The rounded value is a product with a power of ten that may be inexact, such as 0.1, so
        // a few units in the last place are tolerated; the text must match exactly.
        EXPECT_FLOAT_EQ(v, c.rounded) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
}

} // namespace
} // namespace gw
