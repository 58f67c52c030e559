/*
 * Pins the replacement of dates on period lines and the reading of the posting instructions, down
 * to the lines that end them early. The date tests go through day_line, which drops the padding
 * the replacement adds. The instruction tests build an Instructions object from the text of a
 * file; its constructor writes that file, opens it and reads it, so settings, console output and
 * warnings are complete once the object exists, and the tests only compare them.
 */
#include "postobs/post_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "testsupport/program_runner.hpp"
#include "textio/unit_table.hpp"

namespace gw {
namespace {

// Takes the line by value because the replacement works in place and pads to 256 columns; without
// the cut after the last non-blank the short expected texts would not match. On an all-blank line
// npos + 1 wraps to 0 and the result is empty.
std::string day_line(std::string line) {
    replace_date_with_day_number(line);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(PeriodDates, DateReplacedByItsDayNumber) {
    // 1/1/2000 is day 36526, so 1/15/2000, fourteen days later, is 36540.
    EXPECT_EQ(day_line("1/15/2000"), "   36540.");
    EXPECT_EQ(day_line("01/15/2000"), "   36540.");
    EXPECT_EQ(day_line("1/1/2000"), "   36526.");
    // The ten columns of the date become nine of number and one blank; the blank before "end"
    // stays, hence two blanks.
    EXPECT_EQ(day_line("01-15-2006 end of run"), "   38732.  end of run");
    EXPECT_EQ(day_line("1/15/06"), "   38732.");
    // One column before the first separator, or two when that holds a digit.
    EXPECT_EQ(day_line("end 3/4/1999"), "end    36223.");
}

TEST(PeriodDates, LinesWithoutADateStayAsTheyAre) {
    // "-5" and "1-2" hold a single dash, so neither a minus sign nor a lone separator makes a
    // date.
    for (const std::string line :
         {"365.25", "3 / 4 / 1999", "3/4", "3/4444/1999", "a/b/c", "-5", "1-2", "2.0 1/x/3"}) {
        EXPECT_EQ(day_line(line), line) << line;
    }
}

// The console is built from in and out, so both must stay declared before it: members are
// initialised in the order of their declaration.
struct Instructions {
    gw::testing::TempDir folder;
    std::string path;
    UnitTable units;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream notes; // the warnings
    Console console{in, out};
    PostSettings settings;

    explicit Instructions(const std::string& text) {
        // Must be set before the read below, or the warnings would not reach notes.
        console.notes = &notes;
        // A folder of its own: tests of several builds may run at the same time.
        path = (folder / "instructions.txt").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading; binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        UnitFile& file = open_unit_or_raise(units, 10, path, FileMode::ReadText);
        LineReader reader(shown_on(console), file, postobs_line_reader());
        read_posting_instructions(reader, console, settings);
    }
};

TEST(PostingInstructions, AllSevenLineKinds) {
    // The fourth line has no number, so it closes the period list and is used up; the suffix is
    // then taken from the fifth.
    Instructions i("# comment line\n"
                   "10.0 ! first period\n"
                   "1/15/2000\n"
                   "periods end here\n"
                   "suffix:Heads_L1 more\n"
                   "kind:weig\n"
                   "select:obsgp     2.5 noname\n"
                   "0.1 3 7.5 0.01 sigfig teen  style:triangle\n"
                   "weight 2 0.75\n"
                   "offsets -1 2.5\n");
    const PostSettings& s = i.settings;
    EXPECT_EQ(s.period_ends, (std::vector<float>{10.0f, 36540.0f}));
    // The 13 characters after the colon and 19 blanks make up the 32 columns. The suffix keeps its
    // case, while kind, group key and style come out in capitals.
    EXPECT_EQ(s.suffix, "Heads_L1 more" + std::string(19, ' '));
    EXPECT_EQ(suffix_word(s), "Heads_L1");
    EXPECT_EQ(s.kind, "WEIG");
    EXPECT_EQ(s.group_key, "OBSGP     ");
    EXPECT_EQ(s.group_key_length, 5);
    EXPECT_FALSE(s.log);
    EXPECT_FALSE(s.names);
    // The scale is looked for from the fifth column after the colon, or after a longer key.
    EXPECT_EQ(s.scale, 2.5f);
    EXPECT_EQ(s.style.substr(0, 9), "TRIANGLE ");
    EXPECT_EQ(s.style.size(), 32u);
    EXPECT_TRUE(s.significant);
    EXPECT_TRUE(s.teen);
    // 0.1 and 0.01 have no exact binary form and are compared with a small tolerance; 7.5, 0.75
    // and 2.5 are exact.
    EXPECT_FLOAT_EQ(s.text_height, 0.1f);
    EXPECT_EQ(s.places, 3);
    EXPECT_EQ(s.marker_size, 7.5f);
    EXPECT_FLOAT_EQ(s.threshold, 0.01f);
    EXPECT_TRUE(s.threshold_given);
    EXPECT_EQ(s.marker_weight, 0.75f);
    EXPECT_EQ(s.x_offset, -1.0f);
    EXPECT_EQ(s.y_offset, 2.5f);
    EXPECT_FALSE(s.pilot_mode);
    EXPECT_EQ(i.out.str(), "   There are           2 time periods.\n"
                           "  Look for <Heads_L1> suffix. \n"
                           " Post height and places...  0.1000000               3   7.500000    "
                           "  0.1000000E-01\n");
}

TEST(PostingInstructions, PilotLayerAndShortKey) {
    // The empty second line closes the period list. Layer 2.6 is rounded to 3, and names stay on
    // because NONAME is missing.
    Instructions i("1\n\nSuffix:pp\nKind:PILO\nSelect:2.6  LOG\n");
    EXPECT_EQ(i.settings.pilot_layer, 3);
    EXPECT_TRUE(i.settings.pilot_mode);
    EXPECT_TRUE(i.settings.log);
    EXPECT_TRUE(i.settings.names);
    // Layer 0 leaves pilot mode off although the kind is PILO.
    Instructions zero("1\n\nSuffix:pp\nKind:PILO\nSelect:0\n");
    EXPECT_FALSE(zero.settings.pilot_mode);
    Instructions scaled("1\n\nSuffix:x\nKind:RESI\nSelect:HD        0.5\n");
    EXPECT_EQ(scaled.settings.scale, 0.5f);
    EXPECT_EQ(scaled.settings.group_key_length, 2);
    Instructions logged("1\n\nSuffix:x\nKind:RESI\nSelect:HEADS     LOG 0.5\n");
    EXPECT_TRUE(logged.settings.log);
    EXPECT_EQ(logged.settings.scale, 1.0f); // a word before the number
}

TEST(PostingInstructions, EndMarkerClosesThePeriodListStopEndsTheFile) {
    // The 2.0 beside <END> does not become a period, yet reading goes on with the suffix line.
    Instructions ended("1.0\n2.0 <END>\nSuffix:a\n");
    EXPECT_EQ(ended.settings.period_ends, (std::vector<float>{1.0f}));
    EXPECT_EQ(suffix_word(ended.settings), "a");
    Instructions stopped("1.0\n<STOP>\nSuffix:a\n");
    EXPECT_EQ(stopped.settings.period_ends, (std::vector<float>{1.0f}));
    EXPECT_EQ(suffix_word(stopped.settings), "");
    // Only the period count is reported: the run of lines ended before a suffix was read.
    EXPECT_EQ(stopped.out.str(), "   There are           1 time periods.\n");
}

TEST(PostingInstructions, StyleLineWithoutStyleWordKeepsTheMarkerStyle) {
    Instructions i("1\n\nS:a\nK:RESI\nS:x\n0.1 2 6.5 SIGFIG\n");
    EXPECT_EQ(i.settings.style, "CIRCLE");
    EXPECT_TRUE(i.settings.significant);
    EXPECT_EQ(i.settings.marker_size, 6.5f);
}

TEST(PostingInstructions, MarkerWeightFromTheSecondNumber) {
    // One number leaves the weight at its default without ending the instructions, so "5 6" is
    // still read as the offsets.
    Instructions one("1\n\nS:a\nK:RESI\nS:x\n0.1 2 style:X\nweight 3\n5 6\n");
    EXPECT_EQ(one.settings.marker_weight, -1.0f);
    EXPECT_EQ(one.settings.x_offset, 5.0f);
    EXPECT_FALSE(one.settings.threshold_given);
    Instructions none("1\n\nS:a\nK:RESI\nS:x\n0.1 2 style:X\nno weight\n5 6\n");
    EXPECT_EQ(none.settings.marker_weight, -1.0f);
    EXPECT_EQ(none.settings.x_offset, 0.0f); // the failing line ends the instructions
}

TEST(PostingInstructions, OffsetLineNeedsBothNumbers) {
    // The lone 5 is not kept as the x offset: both offsets hold their defaults of 0 and 4.
    Instructions i("1\n\nS:a\nK:RESI\nS:x\n0.1 2 style:X\nweight 3 4\noffsets 5\n");
    EXPECT_EQ(i.settings.marker_weight, 4.0f);
    EXPECT_EQ(i.settings.x_offset, 0.0f);
    EXPECT_EQ(i.settings.y_offset, 4.0f);
}

// A setting line that lacks a number it needs ends the instructions, as always; the warning
// names the file's own line (comment lines counted) and what keeps its default. A file that
// simply ends, or stops at "<STOP>", is said nothing about.
TEST(PostingInstructions, FailingLineIsSaidWithItsLine) {
    struct Case {
        const char* text;
        const char* warned; // a part of the one warning, or empty for none
    };
    const Case cases[] = {
        {"1\n\nS:a\nK:PILO\nSelect:x\n", ", line 5: the selection line does not give the pilot"},
        {"# c\n1\n\nS:a\nK:RESI\nS:x\n0.1 style:X\n", ", line 7: the style line does not give"},
        {"1\n\nS:a\nK:RESI\nS:x\n0.1 2 style:X\nno weight\n5 6\n",
         ", line 7: the marker-weight line does not give a number"},
        {"1\n\nS:a\nK:RESI\nS:x\n0.1 2 style:X\nweight 3 4\noffsets 5\n",
         ", line 8: the offset line does not give two numbers (x and y), so the text offsets keep"},
        {"1\n\nS:a\nK:RESI\nS:x\n0.1 2 style:X\nweight 3 4\n", ""},
        {"1\n\nS:a\n<STOP>\nK:RESI\nS:x\n0.1 style:X\n", ""},
        {"1\nno more periods\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Instructions i(c.text);
        const std::string notes = i.notes.str();
        if (*c.warned == 0) {
            EXPECT_EQ(notes, "");
        } else {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test and the rest of the warning stays free.
            EXPECT_EQ(notes.rfind("warning: " + i.path + c.warned, 0), 0u) << notes;
            EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 1) << notes;
        }
    }
}

TEST(PeriodDates, TwoDigitMonthAndYearEnd) {
    EXPECT_EQ(day_line("12/31/1999"), "   36525.");
    // Ten columns are replaced, whatever follows the date in them.
    EXPECT_EQ(day_line(" 12/31/99 ! end"), "    36525.  end");
}

} // namespace
} // namespace gw
