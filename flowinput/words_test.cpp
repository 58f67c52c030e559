/*
 * Checks how input lines are cut into words and converted, how comment lines are passed over, and
 * what a stop leaves on the console, in the listing and on standard error. Calls expected to end
 * the run go through rethrow_as_stop, so that the test can catch a Stop and look at its status and
 * texts. Where the buffer has 40 columns, a word that is not found shows up as column 40.
 */
#include "flowinput/words.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

// Pads with blanks to the given length and cuts a longer text. With the default of 40, words can
// occupy columns 1 to 39.
std::string buffer(std::string_view text, std::size_t length = 40) {
    std::string line(text);
    line.resize(length, ' ');
    return line;
}

// DIS is columns 3 to 5 and the comma in column 6 ends it, leaving the cursor at 7. 24 is then
// columns 8 and 9, and the quoted name columns 13 to 23, its blank included. The fourth call runs
// through the remaining blanks to column 40.
TEST(NextWord, SplitsOnBlanksCommasAndTabsWithQuotes) {
    FlowFiles files;
    std::string line = buffer("  DIS, 24 ,'my file.dis'");
    int cursor = 1;
    Word w = next_word(files, line, cursor, WordCode::Upper, 0, 99);
    EXPECT_EQ(word_text(line, w), "DIS");
    w = next_word(files, line, cursor, WordCode::Integer, 0, 99);
    EXPECT_EQ(w.integer, 24);
    w = next_word(files, line, cursor, WordCode::Plain, 0, 99);
    EXPECT_EQ(word_text(line, w), "my file.dis");
    w = next_word(files, line, cursor, WordCode::Plain, 0, 99);
    EXPECT_EQ(w.first, 40);
    EXPECT_EQ(w.last, 40);
    EXPECT_EQ(cursor, 40);
    // The cursor left at L keeps giving no word, and a missing number reads as 0.
    w = next_word(files, line, cursor, WordCode::Integer, 0, 99);
    EXPECT_EQ(w.first, 40);
    EXPECT_EQ(w.integer, 0);
}

TEST(NextWord, EdgeCasesOfTheBuffer) {
    FlowFiles files;
    std::string only_separators = buffer(" ,\t, ");
    int cursor = 1;
    Word w = next_word(files, only_separators, cursor, WordCode::Real, 0, 99);
    EXPECT_EQ(w.first, 40);
    EXPECT_EQ(w.real, 0.0f);

    std::string open_quote = buffer("'abc def");
    cursor = 1;
    w = next_word(files, open_quote, cursor, WordCode::Plain, 0, 99);
    EXPECT_EQ(w.first, 2);
    EXPECT_EQ(w.last, 39); // runs to column L - 1

    // The closing apostrophe in column 2 leaves no text, so the word is column 40, but the cursor
    // is 3 and the second call finds its word in columns 4 to 7.
    std::string empty_quotes = buffer("'' next");
    cursor = 1;
    w = next_word(files, empty_quotes, cursor, WordCode::Plain, 0, 99);
    EXPECT_EQ(w.first, 40);
    EXPECT_EQ(
        word_text(empty_quotes, next_word(files, empty_quotes, cursor, WordCode::Plain, 0, 99)),
        "next");

    std::string full = "abcdefghij"; // text in the last column is blanked
    cursor = 1;
    w = next_word(files, full, cursor, WordCode::Plain, 0, 99);
    EXPECT_EQ(word_text(full, w), "abcdefghi");

    std::string lower = buffer("free FREE");
    cursor = 1;
    next_word(files, lower, cursor, WordCode::Plain, 0, 99);
    EXPECT_EQ(lower.substr(0, 4), "free");
    // The cursor goes back to 1 so that both calls see the same word: Plain leaves its letters
    // alone, Upper rewrites them in the buffer.
    cursor = 1;
    next_word(files, lower, cursor, WordCode::Upper, 0, 99);
    EXPECT_EQ(lower.substr(0, 4), "FREE");
}

// A message unit of -1 turns a failure into the mark in the last column, so good and bad words can
// run through one loop without ending it.
TEST(NextWord, Conversions) {
    FlowFiles files;
    struct Case {
        std::string text;
        WordCode code;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12", WordCode::Real, true, 12.0},
        {"1.5D2", WordCode::Real, true, 150.0},
        {"-3", WordCode::Integer, true, -3},
        {"1.5", WordCode::Integer, false, 0},
        {"1a", WordCode::Integer, false, 0},
        {"x", WordCode::Real, false, 0},
        {std::string(30, '1').replace(0, 1, "0"), WordCode::Real, true, 1.11111111e28},
        {std::string(31, '0'), WordCode::Integer, false, 0}, // over 30 characters
    };
    for (const Case& c : cases) {
        std::string line = buffer(c.text);
        int cursor = 1;
        const Word w = next_word(files, line, cursor, c.code, -1, 10);
        EXPECT_EQ(conversion_marked(line), !c.ok) << c.text;
        const double got = c.code == WordCode::Integer ? w.integer : w.real;
        // The tolerance is relative, so where the expected value is 0, as in the failing cases,
        // the result must be exactly 0.
        EXPECT_NEAR(got, c.value, std::abs(c.value) * 1e-6) << c.text;
    }
}

TEST(NextWord, ConversionMessageOnTheConsoleOrTheListing) {
    FlowFiles files;
    // Five columns come before 1a, hence the cursor of 6. The 15 characters are padded to 20,
    // which is why five blanks follow run.lst in the echoed line.
    std::string line = buffer("LIST 1a run.lst", 20);
    int cursor = 6;
    try {
        gw::testing::rethrow_as_stop([&] {
            next_word(files, line, cursor, WordCode::Integer, 0, 99);
            FAIL();
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.console_text,
                  " \n FILE UNIT   99 : ERROR CONVERTING \"1a\" TO AN INTEGER IN "
                  "LINE:\n LIST 1a run.lst     \n");
    }
    // The failed call had already moved the cursor past 1a to column 9, so it is set back.
    cursor = 6;
    try {
        gw::testing::rethrow_as_stop([&] {
            next_word(files, line, cursor, WordCode::Real, 0, 0);
            FAIL();
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.console_text, " \n KEYBOARD INPUT : ERROR CONVERTING \"1a\" TO A REAL "
                                     "NUMBER IN LINE:\n LIST 1a run.lst     \n");
    }

    testing::TempDir dir;
    open_unit_or_raise(files.units, 6, (dir / "listing").string(), FileMode::WriteText);
    files.LIST_UNIT = 6;
    cursor = 6;
    try {
        gw::testing::rethrow_as_stop([&] {
            next_word(files, line, cursor, WordCode::Integer, 6, 12);
            FAIL();
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.console_text, "");
        EXPECT_NE(stop.error_text.find("listing"), std::string::npos);
    }
    EXPECT_EQ(testing::read_file(dir / "listing"),
              " \n FILE UNIT   12 : ERROR CONVERTING \"1a\" TO AN INTEGER IN LINE:\n LIST 1a "
              "run.lst     \n");
}

TEST(SkipCommentLines, EchoesCommentsAndStopsAtTheEndOfTheFile) {
    testing::TempDir dir;
    FlowFiles files;
    open_unit_or_raise(files.units, 6, (dir / "listing").string(), FileMode::WriteText);
    open_unit_or_raise(files.units, 11, dir.write("in", "# one   \n#two\n 3 4\n"),
                       FileMode::ReadText);
    std::string line;
    // The line starts out empty; the read fills it to the full control-line length.
    skip_comment_lines(files, 11, 6, line);
    EXPECT_EQ(line.size(), CONTROL_LINE_LENGTH);
    EXPECT_EQ(line.substr(0, 5), " 3 4 ");
    close_unit(files.units, 6);
    EXPECT_EQ(testing::read_file(dir / "listing"), " # one\n #two\n");

    open_unit_or_raise(files.units, 12, dir.write("only", "# a\n# b\n"), FileMode::ReadText);
    try {
        gw::testing::rethrow_as_stop([&] {
            // Both lines are comments, so the search meets the end of the file. That is a run-time
            // error, not an input stop, and a listing unit of 0 suppresses the echo.
            skip_comment_lines(files, 12, 0, line);
            FAIL();
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("end of file"), std::string::npos);
    }
}

TEST(StopWithMessage, ExitStatusOneAndTheText) {
    FlowFiles files;
    try {
        gw::testing::rethrow_as_stop([&] { refuse_with_message(files, "SOME TEXT"); });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.console_text, " SOME TEXT\n");
    }
    try {
        // A message of blanks alone prints nothing, but the status is still that of an input stop.
        gw::testing::rethrow_as_stop([&] { refuse_with_message(files, "   "); });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.console_text, "");
    }
}

} // namespace
} // namespace gw
