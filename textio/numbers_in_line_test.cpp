/*
 * Runs tables of short lines through find_numbers_in_line and compares the filled values and the
 * three result counts, then checks nearest_int the same way. Output elements start with chosen
 * values, so a row also shows which of them the parser leaves alone. Two further tests cover the
 * width limit of a word and the caller's own text.
 */
#include "textio/numbers_in_line.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace gw {
namespace {

// A prefilled value that turns up again in expected marks an element no number reached, as 7 and 8
// do for "a b".
struct ParseCase {
    std::string text;
    std::vector<float> initial; // N = its size
    std::vector<float> expected;
    int words_passed;
    int end_column;
    int missing;
    std::size_t length = NUMBERS_IN_LINE_LENGTH;
};

TEST(ParseNumberList, TableOfCases) {
    // Rows that run short of numbers expect end_column to be the parse length. For "1 2 3" cut to
    // 5 columns the 3 stands in the last column, so it starts no word and one number is missing;
    // with 6 columns it is read.
    const std::vector<ParseCase> cases = {
        {"NCOL= 120", {0}, {120}, 1, 9, 0},
        {"1,2,,3", {0, 0, 0}, {1, 2, 3}, 0, 6, 0},
        {"a b", {7, 8}, {7, 8}, 2, 2048, 2},
        {"5 6 7", {0, 0}, {5, 6}, 0, 3, 0},
        {"1.5D2", {0}, {150}, 0, 5, 0},
        {"1.5+3", {0}, {1500}, 0, 5, 0},
        {"12:30:00", {9, 9, 9}, {12, 30, 0}, 0, 8, 0},
        {"01/15/2000", {-1}, {-1}, 1, 2048, 1},
        {"1 x 2", {0, 0}, {1, 2}, 1, 5, 0},
        // Only words met before the parse ends are counted.
        {"1 a 2 b", {0, 0}, {1, 2}, 1, 5, 0},
        {"\tX=3.25\t-4e1", {0, 0}, {3.25f, -40}, 1, 12, 0},
        // A whole number without a decimal point is not scaled.
        {"12345", {0}, {12345}, 0, 5, 0},
        {"1e", {5}, {5}, 1, 2048, 1},
        {"", {5, 6}, {5, 6}, 0, 2048, 2},
        // The last column never starts a word; a word may end there.
        {"1 2 3", {0, 0, 9}, {1, 2, 9}, 0, 5, 1, 5},
        {"ab 77", {0}, {77}, 1, 5, 0, 5},
        {"1 2 3", {0, 0, 0}, {1, 2, 3}, 0, 5, 0, 6},
        // Text beyond the parse length is not seen.
        {std::string(255, ' ') + "12", {4}, {4}, 0, 256, 1, 256},
        {std::string(254, ' ') + "12", {4}, {12}, 0, 256, 0, 256},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE("text: \"" + c.text.substr(0, 40) + "\"");
        std::vector<float> values = c.initial;
        const NumbersInLine r = find_numbers_in_line(values, c.text, c.length);
        EXPECT_EQ(values, c.expected);
        EXPECT_EQ(r.words_passed, c.words_passed);
        EXPECT_EQ(r.end_column, c.end_column);
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(r.found(values.size()), static_cast<int>(values.size()) - c.missing);
    }
}

TEST(ParseNumberList, WordWiderThanTheFieldLayoutIsNotANumber) {
    float value = -1.0f;
    const std::string wide(100, '1');
    NumbersInLine r = find_numbers_in_line(std::span<float>(&value, 1), wide + " 7");
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(r.words_passed, 1);
    // 99 zeros and a 3 make 100 characters, one over the limit, so value keeps the 7 of the call
    // before.
    r = find_numbers_in_line(std::span<float>(&value, 1), std::string(99, '0') + "3");
    EXPECT_EQ(value, 7.0f) << "a 100-character word is passed over";
    r = find_numbers_in_line(std::span<float>(&value, 1), std::string(98, '0') + "3");
    EXPECT_EQ(value, 3.0f);
}

TEST(ParseNumberList, LeavesTheCallersTextAlone) {
    const std::string text = "A=1,B:2\t3";
    std::string copy = text;
    float values[3] = {};
    find_numbers_in_line(values, copy);
    EXPECT_EQ(copy, text);
    // The third number lands here only if the equals sign, comma, colon and tab all separate
    // words.
    EXPECT_EQ(values[2], 3.0f);
}

TEST(NearestInt, HalvesAwayFromZero) {
    const std::vector<std::pair<float, int>> cases = {
        {2.5f, 3},       {-2.5f, -3},        {-0.4f, 0},          {0.5f, 1},
        {-0.5f, -1},     {1.49999f, 1},      {0.0f, 0},           {7.0f, 7},
        {-119.6f, -120}, {1.0e20f, INT_MAX}, {-1.0e20f, INT_MIN}, {NAN, 0},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(nearest_int(x), expected) << x;
}

} // namespace
} // namespace gw
