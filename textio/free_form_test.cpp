/*
 * Checks free-form reading and writing from the caller's side: typed targets filled from text, and
 * items joined into one output line. Most reads take a single record in memory; the one that spans
 * lines uses a source whose position the test owns, so that two reads can follow each other.
 */
#include "textio/free_form.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <string>
#include <vector>

namespace gw {
namespace {

// Only references are held here, so the vector and the position must live as long as the source is
// used.
LineSource lines_of(std::vector<std::string>& lines, std::size_t& next) {
    return [&lines, &next](std::string& line) {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
    };
}

TEST(FreeFormRead, EmptyValuesRepeatsAndSlash) {
    float a = 9, b = 9, c = 9;
    EXPECT_EQ(
        read_free_form_record("1.5,,3", {single_target(a), single_target(b), single_target(c)}, {}),
        ReadStatus::Ok);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 9.0f); // unchanged
    EXPECT_EQ(c, 3.0f);

    a = b = c = 9;
    // Ok with c untouched: the slash counts as completion even though only two of three items were
    // reached.
    EXPECT_EQ(read_free_form_record("2*0.5 /",
                                    {single_target(a), single_target(b), single_target(c)}, {}),
              ReadStatus::Ok);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_EQ(c, 9.0f);

    std::int32_t i = 1, j = 2, k = 3;
    EXPECT_EQ(read_free_form_record(" 2* 7", {int_target(i), int_target(j), int_target(k)}, {}),
              ReadStatus::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(k, 7);

    // A comma before any value passes over the first item, so i keeps the 1 it had and 5 replaces
    // the 2 in j.
    EXPECT_EQ(read_free_form_record(",5", {int_target(i), int_target(j)}, {}), ReadStatus::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 5);
}

TEST(FreeFormRead, ValuesContinueOnFurtherLinesAndTheRestIsDiscarded) {
    std::vector<std::string> lines{"  1  2,", "", " 3 4 5", "6"};
    std::size_t next = 0;
    std::vector<std::int32_t> v(3, 0);
    std::vector<FieldTarget> t{int_target(v[0]), int_target(v[1]), int_target(v[2])};
    EXPECT_EQ(read_free_form(lines_of(lines, next), t, {}), ReadStatus::Ok);
    EXPECT_EQ(v, (std::vector<std::int32_t>{1, 2, 3}));
    // The next read starts on a new line: 4 and 5 are discarded.
    EXPECT_EQ(read_free_form(lines_of(lines, next), t, {}), ReadStatus::End);
    // The second read got one value of three; what it stored before End remains.
    EXPECT_EQ(v[0], 6);
}

TEST(FreeFormRead, Texts) {
    std::string a, b, c;
    std::vector<FieldTarget> t{text_target(a, 8), text_target(b, 8), text_target(c, 3)};
    // Texts are fitted to the target length: nine characters are cut to 8, three are padded to 8,
    // and abcdef is cut to 3.
    EXPECT_EQ(read_free_form_record("'it''s here', \"x y\" abcdef", t, {}), ReadStatus::Ok);
    EXPECT_EQ(a, "it's her");
    EXPECT_EQ(b, "x y     ");
    EXPECT_EQ(c, "abc");
    // The slash ends the unquoted word, so only name is stored, with two blanks to reach 6.
    EXPECT_EQ(read_free_form_record("name/rest", {text_target(a, 6)}, {}), ReadStatus::Ok);
    EXPECT_EQ(a, "name  ");
    // A repeat count before a quoted text.
    EXPECT_EQ(read_free_form_record("2*'a b', x", t, {}), ReadStatus::Ok);
    EXPECT_EQ(a, "a b     ");
    EXPECT_EQ(b, "a b     ");
    EXPECT_EQ(c, "x  ");
}

TEST(FreeFormRead, ErrorsAndEnd) {
    std::int32_t i = 0;
    float x = 0;
    EXPECT_THROW(
        gw::testing::rethrow_as_stop([&] { read_free_form_record("1.5", {int_target(i)}, {}); }),
        gw::testing::Stop);
    EXPECT_THROW(
        gw::testing::rethrow_as_stop([&] { read_free_form_record("abc", {single_target(x)}, {}); }),
        gw::testing::Stop);
    // The record counts as one line; asking for another ends the input with x still missing.
    EXPECT_EQ(read_free_form_record("1", {int_target(i), single_target(x)}, {}), ReadStatus::End);
    // The same variable is given twice, so the later value, 2D1 = 20, is the one that stays.
    EXPECT_EQ(read_free_form_record("1.5E2 2D1", {single_target(x), single_target(x)}, {}),
              ReadStatus::Ok);
    EXPECT_EQ(x, 20.0f);
}

TEST(FreeFormWrite, LeadingBlankAndFixedWidthNumbers) {
    // The line's own blank is added to the two in the text, which makes three.
    EXPECT_EQ(free_form_line({text_value("  End of BINARY file reached ......... ")}),
              "   End of BINARY file reached ......... \n");
    EXPECT_EQ(
        free_form_line({text_value("N ="), int_value(5), text_value(" x ="), single_value(1.0f)}),
        " N =           5 x =   1.000000    \n");
    EXPECT_EQ(free_form_line({}), "\n");
}

} // namespace
} // namespace gw
