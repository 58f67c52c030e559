/*
 * These tests check the colour table at three depths: the built-in table by itself, single lines
 * through parse_color_line, and the whole question-and-file dialogue through read_color_table. The
 * dialogue tests share a fixture that gives each test its own working folder, where it writes
 * small colour files and then answers the question with their names. What the dialogue shows comes
 * back as a string, while its warnings gather in a separate stream, so the two are compared
 * separately.
 */
#include "contour/colour_table.hpp"
#include "contour/contour_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gw {
namespace {

// Entry texts are stored at full width, so an expected text needs its trailing blanks before it
// can equal one. A text longer than COLOR_TEXT_LENGTH would be cut here, since resize also
// shortens.
std::string padded(std::string_view text) {
    std::string s(text);
    s.resize(COLOR_TEXT_LENGTH, ' ');
    return s;
}

TEST(ColorTable, BuiltInTableHasFifteenColours) {
    const ColorTable table = built_in_color_table();
    // An assertion rather than an expectation, because the indexing up to entries[14] below is
    // valid only if the count holds.
    ASSERT_EQ(table.count(), 15);
    EXPECT_EQ(table.entries[0].name, "RED");
    EXPECT_EQ(table.entries[0].text, padded(" 1.00 0.00 0.00 rgb"));
    EXPECT_EQ(table.entries[10].name, "BROWN");
    EXPECT_EQ(table.entries[10].text, padded(" 0.70 0.25 0.00 rgb"));
    EXPECT_EQ(table.entries[14].name, "BLACK");
    EXPECT_EQ(table.entries[14].text, padded(" 0.00 0.00 0.00 rgb"));
}

TEST(ColorTable, ColourLines) {
    // The name and text are compared only when the line is taken, so refused lines leave them
    // empty.
    struct Case {
        std::string line;
        bool taken;
        std::string name;
        std::string text;
    };
    // Expected texts follow from the scaling and the five-column fields: 128 / 255 = 0.502 is
    // written as " 0.50", and 153 / 255 = 0.6 as " 0.60". The values 0.125, 0.375 and 0.625 are
    // exact in binary, so they are true ties for two decimals. In "RED = 1 0 0" the last blank
    // stands directly before the equals sign, which leaves nothing for the name.
    const Case cases[] = {
        {"RED: 1 0 0", true, "RED", " 1.00 0.00 0.00 rgb"},
        // The name starts after the last blank before the colon; 256RGB scales by 255.
        {"Light blue=128 128 255 256RGB", true, "BLUE", " 0.50 0.50 1.00 rgb"},
        {"orange: 1, 0.5, 0", true, "ORANGE", " 1.00 0.50 0.00 rgb"},
        {"RED = 1 0 0", false, "", ""},                         // empty name
        {"R: 1 0 0", false, "", ""},                            // name of one character
        {"GREEN: 0 1.5 0", false, "", ""},                      // component above 1
        {"GREEN: 0 1", false, "", ""},                          // a number missing
        {"GREEN: dark 0 1 0", false, "", ""},                   // a word before the numbers
        {"GREEN 0 1 0", false, "", ""},                         // no colon
        {"WHITE: 255 255 255", false, "", ""},                  // 0..255 without 256RGB
        {"'A=B': 1 0 0", true, "'A=B'", " 1.00 0.00 0.00 rgb"}, // equals inside quotes kept
        {"\"X'=Y\": 0 0 1", true, "\"X'=Y\"", " 0.00 0.00 1.00 rgb"},
        {"tie: 0.125 0.375 0.625", true, "TIE", " 0.12 0.38 0.62 rgb"}, // exact ties to even
        {"sea=0 0 128 256rgb", true, "SEA", " 0.00 0.00 0.50 rgb"},     // letters in capitals
        {"dark red: 153 0 0 256RGB dimmed", true, "RED", " 0.60 0.00 0.00 rgb"}, // words after
    };
    for (const Case& c : cases) {
        const std::optional<ColorEntry> entry = parse_color_line(c.line);
        // Must stop the test on a mismatch: the comparisons below dereference the entry, which is
        // undefined when it holds nothing.
        ASSERT_EQ(entry.has_value(), c.taken) << c.line;
        if (!c.taken) continue;
        EXPECT_EQ(entry->name, c.name) << c.line;
        EXPECT_EQ(entry->text, padded(c.text)) << c.line;
    }
}

// The working folder belongs to the whole process, so tests of this fixture must not run at the
// same time in one process.
struct ColorFileTest : ::testing::Test {
    std::filesystem::path folder;
    std::filesystem::path previous;
    void SetUp() override {
        // Taken before the folder changes, since TearDown needs it to find the way back.
        previous = std::filesystem::current_path();
        // The test's own name keeps the folders of different tests in one run apart.
        folder = std::filesystem::temp_directory_path() /
                 ("colour_table_test_" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // The folder is left before it is removed; otherwise removal can fail on some systems, or
        // the process is left in a folder that no longer exists and the next SetUp cannot read its
        // current path.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    static void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends as given. The unnamed stream closes at the end of this
        // statement, so the text is on disk before the file is read.
        std::ofstream(name, std::ios::binary) << text;
    }
    // Runs read_color_table with `answer`; returns the console output. The warnings are kept
    // in `notes`.
    std::ostringstream notes;
    std::string read(const std::string& answer, ColorTable& table, int& count) {
        std::istringstream in(answer + "\n");
        std::ostringstream out;
        Console console{in, out};
        // Clears what an earlier call left, so a test that reads several times sees only the
        // latest warnings.
        notes.str("");
        console.notes = &notes;
        UnitTable units;
        // Confill's own line-reader options are used, so remarks, REDIRECT and <END> are treated
        // here as in a real run.
        count = read_color_table(console, units, ContourProgram::Confill.line_reader, table);
        return out.str();
    }
};

TEST_F(ColorFileTest, BlankAnswerOrMissingFileGivesTheBuiltInTable) {
    // A missing file is said on the notes; the run goes on (typed answers or not).
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        // The name runs from the first column: a file " colors.txt" is not found.
        {" colors.txt",
         "warning:  colors.txt: cannot be opened (No such file or directory); the built-in "
         "table of 15 colours is used\n"},
        {"missing.txt  (zones)",
         "warning: missing.txt: cannot be opened (No such file or directory); the built-in "
         "table of 15 colours is used\n"},
    };
    for (const auto& [answer, warning] : cases) {
        ColorTable table;
        int count = 0;
        const std::string console = read(answer, table, count);
        EXPECT_EQ(console, "  Enter file w/ color table \n");
        EXPECT_EQ(count, 15) << answer;
        // The second entry is checked as well as the count, so 15 entries of another origin would
        // not pass.
        EXPECT_EQ(table.entries[1].name, "DARKRED");
        EXPECT_EQ(notes.str(), warning) << answer;
    }
}

TEST_F(ColorFileTest, LinesThatDefineNoColourAreSaidWithTheirLine) {
    write("colors.txt", "# zone colours\n"
                        "red: 1 0 0   ! full red\n"
                        "\n"
                        "!! a remark only\n"
                        "GREEN: 0 1.5 0\n"
                        "BLUE 0 0 1\n"
                        "RED = 1 0 0\n"
                        "GREEN: 0 1\n"
                        "GREEN: dark 0 1 0\n"
                        "REDIRECT:more.txt\n"
                        "sea: 0 0 1\n");
    write("more.txt", "cyan: 0 1 1\nteal: 0 0.5\n");
    ColorTable table;
    int count = 0;
    read("colors.txt", table, count);
    // Red, cyan from more.txt, and sea: the last shows that reading returns to colors.txt after
    // the redirected file ends.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(notes.str(),
              "warning: colors.txt, line 5: defines no colour: a component lies outside 0 to 1 "
              "(0 to 255 with 256RGB)\n"
              "warning: colors.txt, line 6: defines no colour: it holds no colon (or equals sign) "
              "after a name\n"
              "warning: colors.txt, line 7: defines no colour: no name of two characters or more "
              "stands directly before its colon\n"
              "warning: colors.txt, line 8: defines no colour: it holds fewer than three numbers\n"
              "warning: colors.txt, line 9: defines no colour: a word stands before its third "
              "number\n"
              "warning: more.txt, line 2: defines no colour: it holds fewer than three numbers\n");
}

TEST_F(ColorFileTest, FileLinesDefineColoursInOrder) {
    write("colors.txt", "# zone colours\n"
                        "red: 1 0 0   ! full red\n"
                        "bad: 2 0 0\n"
                        "\n"
                        "Light blue=128 128 255 256RGB\n"
                        "<END>\n"
                        "green: 0 1 0\n");
    // The name ends at the first pair of blanks; a trailing blank is no part of it.
    for (const std::string answer : {"colors.txt  (zone colours)", "colors.txt "}) {
        ColorTable table;
        int count = 0;
        read(answer, table, count);
        // Red and Light blue count; "bad" is refused for its component 2, and green stands after
        // <END>, so it is not reached.
        ASSERT_EQ(count, 2) << answer;
        EXPECT_EQ(table.entries[0].name, "RED");
        EXPECT_EQ(table.entries[0].text, padded(" 1.00 0.00 0.00 rgb"));
        EXPECT_EQ(table.entries[1].name, "BLUE");
        EXPECT_EQ(table.entries[1].text, padded(" 0.50 0.50 1.00 rgb"));
    }
}

TEST_F(ColorFileTest, NoLineTakenGivesAnEmptyTable) {
    write("none.txt", "nothing here\nRED = 1 0 0\n");
    // Starting from a full table and a count of -1 shows that the call replaces both, rather than
    // leaving old colours in place.
    ColorTable table = built_in_color_table();
    int count = -1;
    read("none.txt", table, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(table.entries.empty());
    // Searched for rather than compared whole, because each of the two refused lines adds a
    // warning of its own.
    EXPECT_NE(notes.str().find("warning: none.txt: no line defines a colour; the zones are "
                               "shaded in blue\n"),
              std::string::npos);
}

TEST_F(ColorFileTest, ReadingStopsAtThirtyFiveColours) {
    std::string text;
    // Forty valid lines, five more than the table holds; even "C1" has the two characters a name
    // needs.
    for (int k = 1; k <= 40; ++k)
        text += "C" + std::to_string(k) + ": 0 0 " + (k % 2 ? "1" : "0") + "\n";
    write("many.txt", text);
    ColorTable table;
    int count = 0;
    read("many.txt", table, count);
    ASSERT_EQ(count, COLOR_TABLE_CAPACITY);
    // The last name shows that the first 35 are kept and the later ones dropped, not the reverse.
    EXPECT_EQ(table.entries.back().name, "C35");
}

} // namespace
} // namespace gw
