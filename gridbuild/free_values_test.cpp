/*
 * Checks the free-form rules on short texts first, then the two readers that take their text from
 * a file. The helper fed passes lines to feed_free_values as a caller would and returns the filled
 * values. Bad words are tested apart, because fed itself expects none. The direct path for plain
 * numbers is compared with the field reader, and the block reader with the line reader, each time
 * for exactly equal floats.
 */
#include "gridbuild/free_values.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "testsupport/program_runner.hpp"
#include "textio/field_read.hpp"

namespace gw {
namespace {

using testing::TempDir;

// Reads `count` values (each -1 beforehand) from the lines of `text`.
std::vector<float> fed(const std::vector<std::string>& lines, std::size_t count,
                       bool* slash = nullptr) {
    // The -1 shows which values were left unchanged, so no case may use it as a number that is
    // read.
    std::vector<float> values(count, -1.0f);
    FreeValues read(values);
    for (const std::string& line : lines)
        if (!feed_free_values(read, line)) break;
    EXPECT_FALSE(read.bad) << read.bad_word;
    if (slash != nullptr) *slash = read.slash;
    return values;
}

TEST(FreeValues, FreeFormRulesAcrossLines) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<float> values;
    };
    // Each case has 4 values to fill. In {",2", "3 4"} the comma comes before any value, so value
    // 1 keeps its -1 and 2 goes to the second place.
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fed(c.lines, 4), c.values) << c.lines.front();
    }
    bool slash = false;
    fed({"1 /"}, 3, &slash);
    EXPECT_TRUE(slash);
}

TEST(FreeValues, BadValuesEndTheRead) {
    // Each text has a good 1 first and a bad second word, so read.next must stay at 1 whatever the
    // reason: a repeat of 0, a quote, or 1e39, which is beyond the largest float.
    for (const std::string_view text :
         {"1 x 3", "1 'quoted' 3", "1 1e39 3", "1 0*5 3", "1 2*y 3", "1 1.5e 3", "1 . 3"}) {
        std::vector<float> values(3, 0.0f);
        FreeValues read(values);
        EXPECT_FALSE(feed_free_values(read, text));
        EXPECT_TRUE(read.bad) << text;
        EXPECT_EQ(read.next, 1u) << text;
    }
}

TEST(FreeValues, PlainNumbersReadAsTheFieldReaderReadsThem) {
    // The words lie near the largest float, near the smallest normal one and below it, or have
    // more digits than a float holds, where two ways of rounding would be most likely to differ.
    for (const std::string_view word :
         {"0.1", "3.4028235E38", "1.17549435e-38", "1e-45", "-7.0000001", "123456789012345678",
          "0.000000000000000000000000000000000000000000001401298464324817"}) {
        std::vector<float> values(1, 0.0f);
        FreeValues read(values);
        // No separator is needed after the word: the end of the text ends it.
        feed_free_values(read, word);
        float expected = 0.0f;
        ASSERT_TRUE(parse_real_word(word, expected)) << word;
        EXPECT_EQ(values[0], expected) << word;
    }
}

// A file of `count` values i / 8 for i = 1, 2, ..., one line per 50 values.
std::string numbered_values(std::size_t count) {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) {
        text += std::to_string(i) + ".125";
        text += i % 50 == 0 ? "\n" : "  ";
    }
    return text;
}

TEST(FreeValues, BlocksGiveTheValuesOfTheLines) {
    TempDir dir;
    const std::size_t count = 200000; // about 2 MB: words cross block boundaries
    // Reaching "tail words" would give BadValue, so Done also shows that the feed stops at the
    // count, even with text left in the block.
    const std::string name = dir.write("values.txt", numbered_values(count) + "tail words\n");
    UnitTable units;
    std::vector<float> blocks(count);
    std::vector<float> lines(count);
    std::vector<char> buffer;
    {
        // The reader holds a span over the vector, so the values land in blocks directly and stay
        // there after this scope.
        FreeValues read(blocks);
        EXPECT_EQ(read_free_values_in_blocks(*open_unit(units, 10, name, FileMode::ReadText), read,
                                             buffer),
                  FreeValuesStatus::Done);
    }
    {
        FreeValues read(lines);
        EXPECT_EQ(
            read_free_values_from_lines(*open_unit(units, 11, name, FileMode::ReadText), read),
            FreeValuesStatus::Done);
    }
    EXPECT_EQ(blocks, lines);
    EXPECT_EQ(blocks[0], 1.125f);
    EXPECT_EQ(blocks[count - 1], static_cast<float>(count) + 0.125f);
}

TEST(FreeValues, BlocksReportTheEndAndBadWords) {
    TempDir dir;
    UnitTable units;
    std::vector<char> buffer;
    std::vector<float> values(4);
    // The buffer and the values are shared by the cases and keep what earlier ones left; each case
    // therefore brings a new FreeValues and checks only the status and what that object holds.
    const auto status = [&](const std::string& text, FreeValues& read) {
        const std::string name = dir.write("v.txt", text);
        return read_free_values_in_blocks(*open_unit(units, 10, name, FileMode::ReadText), read,
                                          buffer);
    };
    {
        FreeValues read(values);
        EXPECT_EQ(status("1 2\n3", read), FreeValuesStatus::End);
        EXPECT_EQ(read.next, 3u);
    }
    {
        FreeValues read(values);
        EXPECT_EQ(status("1 2 3 4", read), FreeValuesStatus::Done); // no line end after the last
    }
    {
        FreeValues read(values);
        EXPECT_EQ(status("1 2 three 4\n", read), FreeValuesStatus::BadValue);
        EXPECT_EQ(read.bad_word, "three");
    }
    {
        FreeValues read(values);
        // After "1 " is taken, the sevens move to the start and fill the whole block without a
        // separator. The line must also stay within TEXT_LINE_CEILING, as count_lines would
        // otherwise refuse it before the word is judged.
        EXPECT_EQ(status("1 " + std::string(FREE_VALUES_BLOCK_BYTES + 10, '7') + " 3 4\n", read),
                  FreeValuesStatus::BadValue); // a word longer than the block
    }
}

} // namespace
} // namespace gw
