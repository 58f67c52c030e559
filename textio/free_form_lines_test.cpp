/*
 * Checks the free-form grammar by two routes: reads that pull lines from a source or a record into
 * typed targets, and a feed that is handed text in pieces and keeps its place between calls. The
 * target reads follow the Texts dialect; the feed tests mostly choose Numbers and look at the
 * fault, the bad word and the position left behind. Items start with known values, so one that a
 * read must leave alone can be told from one it filled. The last test covers written lines.
 */
#include "textio/free_form_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/stop_outcome.hpp"
#include "textio/field_read.hpp"

namespace gw {
namespace {

// The source refers to both arguments, so they must outlive it. The position belongs to the
// caller: a second source made from the same `next` goes on where the first stopped.
LineSource lines_of(std::vector<std::string>& lines, std::size_t& next) {
    return [&lines, &next](std::string& line) {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
    };
}

TEST(FreeFormRead, EmptyValuesRepeatsAndSlash) {
    float a = 9, b = 9, c = 9;
    // The first comma only closes 1.5. The second finds no value since the last comma, so the
    // position steps over b and 3 goes to c.
    EXPECT_EQ(
        read_free_form_record("1.5,,3", {single_target(a), single_target(b), single_target(c)}, {}),
        ReadStatus::Ok);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 9.0f); // unchanged
    EXPECT_EQ(c, 3.0f);

    a = b = c = 9;
    // The repeat fills two items, then the slash completes the read with one still open: the
    // status is Ok, not End.
    EXPECT_EQ(read_free_form_record("2*0.5 /",
                                    {single_target(a), single_target(b), single_target(c)}, {}),
              ReadStatus::Ok);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_EQ(c, 9.0f);

    std::int32_t i = 1, j = 2, k = 3;
    // The blank right after the star makes the value empty, so the position moves on by 2 without
    // an assignment.
    EXPECT_EQ(read_free_form_record(" 2* 7", {int_target(i), int_target(j), int_target(k)}, {}),
              ReadStatus::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(k, 7);

    EXPECT_EQ(read_free_form_record(",5", {int_target(i), int_target(j)}, {}), ReadStatus::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 5);
}

TEST(FreeFormRead, ValuesContinueOnFurtherLinesAndTheRestIsDiscarded) {
    // The comma after 2 follows a value and skips nothing, and the empty line adds nothing, so 3
    // becomes the third item.
    std::vector<std::string> lines{"  1  2,", "", " 3 4 5", "6"};
    std::size_t next = 0;
    std::vector<std::int32_t> v(3, 0);
    std::vector<FieldTarget> t{int_target(v[0]), int_target(v[1]), int_target(v[2])};
    EXPECT_EQ(read_free_form(lines_of(lines, next), t, {}), ReadStatus::Ok);
    EXPECT_EQ(v, (std::vector<std::int32_t>{1, 2, 3}));
    // The next read starts on a new line: 4 and 5 are discarded.
    EXPECT_EQ(read_free_form(lines_of(lines, next), t, {}), ReadStatus::End);
    // 6 was stored before the source ran out, and End does not take it back.
    EXPECT_EQ(v[0], 6);
}

TEST(FreeFormRead, Texts) {
    std::string a, b, c;
    std::vector<FieldTarget> t{text_target(a, 8), text_target(b, 8), text_target(c, 3)};
    // The doubled quote stands for one, giving the nine characters of it's here, cut to the target
    // length of 8. The three characters of x y are padded with five blanks.
    EXPECT_EQ(read_free_form_record("'it''s here', \"x y\" abcdef", t, {}), ReadStatus::Ok);
    EXPECT_EQ(a, "it's her");
    EXPECT_EQ(b, "x y     ");
    EXPECT_EQ(c, "abc");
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
    EXPECT_EQ(read_free_form_record("1", {int_target(i), single_target(x)}, {}), ReadStatus::End);
    // Both targets are the same variable: 150 is stored first, then 20 replaces it. D works as an
    // exponent letter like E.
    EXPECT_EQ(read_free_form_record("1.5E2 2D1", {single_target(x), single_target(x)}, {}),
              ReadStatus::Ok);
    EXPECT_EQ(x, 20.0f);
}

// Reads `count` values (each -1 beforehand) from the lines of `text` in the Numbers dialect.
std::vector<float> fed(const std::vector<std::string>& lines, std::size_t count,
                       bool* slash = nullptr) {
    std::vector<float> values(count, -1.0f);
    FreeFormFeed read(count);
    for (const std::string& line : lines) {
        feed_free_form(read, values, line, FreeFormDialect::Numbers);
        // The feed does not check for an earlier slash when it is given a new piece, so the caller
        // must stop here or later lines would go on filling items.
        if (read.ended()) break;
    }
    EXPECT_EQ(read.fault, FreeFormFeed::Fault::None) << read.bad_word;
    if (slash != nullptr) *slash = read.slash;
    return values;
}

// A word among the numbers ends the read with a status; a failing line source is still its
// own error.
TEST(FreeFormRead, ToAWordSaysNotANumberAndKeepsTheLineErrors) {
    std::vector<std::string> lines{"1 2", "x 4"};
    std::size_t next = 0;
    float v[4] = {0, 0, 0, 0};
    const FieldTarget targets[] = {single_target(v[0]), single_target(v[1]), single_target(v[2]),
                                   single_target(v[3])};
    // x raises the conversion error inside the read; the source itself did not fail, so the error
    // becomes NotANumber.
    EXPECT_EQ(read_free_form_to_a_word(lines_of(lines, next), targets, {}), ReadStatus::NotANumber);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);

    lines = {"1 2", "3 4"};
    next = 0;
    EXPECT_EQ(read_free_form_to_a_word(lines_of(lines, next), targets, {}), ReadStatus::Ok);
    EXPECT_EQ(v[3], 4.0f);
    lines = {"5"};
    next = 0;
    EXPECT_EQ(read_free_form_to_a_word(lines_of(lines, next), targets, {}), ReadStatus::End);

    // The return type is spelled out because the body has no return statement to deduce it from.
    const LineSource failing = [](std::string&) -> bool {
        raise_io_error(IoErrorKind::Read, IoPlace{10, "f.txt"});
    };
    // This error has the same type as a conversion error. It passes through because the read notes
    // that the source was the one that threw.
    EXPECT_THROW(read_free_form_to_a_word(failing, targets, {}), IoError);
}

TEST(FreeFormFeed, FreeFormRulesAcrossLines) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<float> values;
    };
    // Four items start at -1, so -1 in the expected values marks an item left alone. For 9*1 the
    // repeat is cut to min(9, 4) = 4 items.
    const Case cases[] = {
        {{"1 2", "\t3  4"}, {1, 2, 3, 4}},
        {{"1.5, , 3,4"}, {1.5f, -1, 3, 4}},              // two commas around nothing
        {{",2", "3 4"}, {-1, 2, 3, 4}},                  // a comma first leaves value 1
        {{"3*0.5 7"}, {0.5f, 0.5f, 0.5f, 7}},            // r*v
        {{"2* 8 9"}, {-1, -1, 8, 9}},                    // r* leaves r values
        {{"1 2/ 3 4"}, {1, 2, -1, -1}},                  // a slash ends the read
        {{"9*1"}, {1, 1, 1, 1}},                         // a repeat beyond the count
        {{"1.5D2 1.5+2 +3 .5E1"}, {150, 150, 3, 5}},     // the field reader's forms
        {{"5. -0.25e-1 1E-50 12"}, {5, -0.025f, 0, 12}}, // underflow gives 0
        {{"1\r2 3\n4"}, {1, 2, 3, 4}},                   // line ends separate values
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fed(c.lines, 4), c.values) << c.lines.front();
    }
    bool slash = false;
    // With three items wanted, the slash is reached after one value. Once the count is full the
    // feed stops before looking at further characters, and the flag would stay false.
    fed({"1 /"}, 3, &slash);
    EXPECT_TRUE(slash);
}

TEST(FreeFormFeed, BadValuesEndTheRead) {
    struct Case {
        std::string_view text;
        std::string_view word; // as written
    };
    // The leading 1 is read in each row, so the position must stay at 1 when the second word
    // fails. 0*5 gives BadRepeat and the others BadValue. A blank ends a word here even between
    // quotes, so 2*'a b' is reported as 2*'a.
    for (const Case c : {Case{"1 x 3", "x"}, Case{"1 'quoted' 3", "'quoted'"},
                         Case{"1 1e39 3", "1e39"}, Case{"1 0*5 3", "0*5"}, Case{"1 2*y 3", "2*y"},
                         Case{"1 1.5e 3", "1.5e"}, Case{"1 . 3", "."}, Case{"1 2*'a b'", "2*'a"}}) {
        std::vector<float> values(3, 0.0f);
        FreeFormFeed read(values.size());
        feed_free_form(read, values, c.text, FreeFormDialect::Numbers);
        EXPECT_NE(read.fault, FreeFormFeed::Fault::None) << c.text;
        EXPECT_EQ(read.bad_word, c.word) << c.text;
        EXPECT_EQ(read.next, 1u) << c.text;
    }
}

TEST(FreeFormFeed, PlainNumbersReadAsTheFieldReaderReadsThem) {
    // These words lie near the largest float, the smallest normal one and the subnormals, or have
    // more digits than a float can hold, where a different rounding would show.
    for (const std::string_view word :
         {"0.1", "3.4028235E38", "1.17549435e-38", "1e-45", "-7.0000001", "123456789012345678",
          "0.000000000000000000000000000000000000000000001401298464324817"}) {
        std::vector<float> values(1, 0.0f);
        FreeFormFeed read(1);
        feed_free_form(read, values, word, FreeFormDialect::Numbers);
        float expected = 0.0f;
        ASSERT_TRUE(parse_real_word(word, expected)) << word;
        EXPECT_EQ(values[0], expected) << word;
    }
}

// The Texts dialect of the feed is the grammar the line readers follow.
TEST(FreeFormFeed, TheTextsDialectReadsQuotesAsTextsAndLineEndsAsCharacters) {
    std::vector<float> values(2, 0.0f);
    FreeFormFeed quoted(2);
    // The quote right after 2* starts a quoted text, which a real item refuses. The bad value is
    // that text without its quotes.
    feed_free_form(quoted, values, "1 2*'a b'", FreeFormDialect::Texts);
    EXPECT_EQ(quoted.fault, FreeFormFeed::Fault::BadValue);
    EXPECT_EQ(quoted.bad_value, "a b");
    FreeFormFeed line_end(2);
    // A carriage return is no separator in this dialect, so all three characters form one word
    // that does not convert.
    feed_free_form(line_end, values, "1\r2", FreeFormDialect::Texts);
    EXPECT_EQ(line_end.bad_value, "1\r2");
}

TEST(FreeFormWrite, LeadingBlankAndFixedWidthNumbers) {
    EXPECT_EQ(free_form_line({text_value("  End of BINARY file reached ......... ")}),
              "   End of BINARY file reached ......... \n");
    // The integer takes 12 columns, eleven blanks and the 5; the real takes 15, with three blanks
    // before 1.000000 and four after.
    EXPECT_EQ(
        free_form_line({text_value("N ="), int_value(5), text_value(" x ="), single_value(1.0f)}),
        " N =           5 x =   1.000000    \n");
    EXPECT_EQ(free_form_line({}), "\n");
}

} // namespace
} // namespace gw
