// How the contour programs read their text files: the input-line reader with each program's
// preset (ContourProgram::line_reader). The reader's options one by one are tested with the
// reader (formats/line_reader_test.cpp).
#include "contour/contour_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program_stop.hpp"
#include "testsupport/lines_read.hpp"
#include "testsupport/program_runner.hpp"
#include "testsupport/stop_outcome.hpp"

namespace gw {
namespace {

using testing::expect_reader_stop;
using testing::LinesRead;
using testing::TempDir;
using testing::trimmed;

const LineReaderOptions& CONARC = ContourProgram::Conarc.line_reader;
const LineReaderOptions& CONFILL = ContourProgram::Confill.line_reader;

// One program's preset, for the tests that loop over both. `confill` picks the expected result
// where the two readers differ.
struct Preset {
    const char* name;
    const LineReaderOptions& options;
    bool confill;
};
const Preset PRESETS[] = {{"conarc", CONARC, false}, {"confill", CONFILL, true}};

// The heading line gives no read at all, while the empty line does. The end of input is reported
// as a read of its own, which makes three.
TEST(ContourReaderPreset, CommentsAreHidden) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "# heading\n5.0  ! remark\n\n");
    for (const Preset& p : PRESETS) {
        SCOPED_TRACE(p.name);
        LinesRead s;
        auto& reads = s.run(file, p.options);
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(reads[0].status, LineStatus::Ok);
        // Conarc blanks the remark in place from a single !, so the line keeps its 13 columns: 3
        // for the number and 10 blanks. Confill looks for !! and leaves a single ! alone.
        EXPECT_EQ(reads[0].line, p.confill ? "5.0  ! remark" : "5.0" + std::string(10, ' '));
        EXPECT_EQ(reads[1].status, LineStatus::Ok);
        EXPECT_EQ(reads[1].line, "");
        EXPECT_EQ(reads[2].status, LineStatus::InputEnded);
        EXPECT_EQ(trimmed(reads[2].line), "EOF");
    }
}

TEST(ContourReaderPreset, ConfillEndsTheInputWithABlankPaddedLine) {
    TempDir dir;
    LinesRead s;
    // The last read is the end of input; 3 letters and 2045 blanks fill 2048 columns.
    EXPECT_EQ(s.run(dir.write("a.txt", "1\n"), CONFILL).back().line,
              "EOF" + std::string(2045, ' '));
}

// Conarc cuts at the first !, even within a name or quotes, so the second line shrinks to 'a.
// Confill needs !! outside quotes, so it keeps the first pair and starts the remark at the second.
// <END> stands in the remark for both and leaves the status Ok.
TEST(ContourReaderPreset, InlineMarkerEndsNamesAndNumbers) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "data!x.txt 3\n'a!!b' 5 !! c <END>\n");
    for (const Preset& p : PRESETS) {
        SCOPED_TRACE(p.name);
        LinesRead s;
        auto& reads = s.run(file, p.options);
        ASSERT_EQ(reads.size(), 3u);
        if (p.confill) {
            EXPECT_EQ(reads[0].line, "data!x.txt 3");
            EXPECT_EQ(trimmed(reads[1].line), "'a!!b' 5");
            EXPECT_EQ(reads[1].status, LineStatus::Ok)
                << "the marker inside the comment has no effect";
        } else {
            EXPECT_EQ(trimmed(reads[0].line), "data");
            EXPECT_EQ(trimmed(reads[1].line), "'a");
            EXPECT_EQ(reads[1].status, LineStatus::Ok);
        }
    }
}

TEST(ContourReaderPreset, ConfillQuoteRuleAndColumnLimits) {
    TempDir dir;
    // In the first two lines the other kind of quote stands inside the quoted text and must not
    // open or close anything. In the third, 254 blanks put !! in columns 255 and 256.
    const std::string file = dir.write("a.txt", "\"it's !! here\" 7 !! gone\n'say \"!!' 8 !!x\n" +
                                                    std::string(254, ' ') + "!!tail\n" + "1 !!" +
                                                    std::string(300, 'q') + "\n");
    LinesRead s;
    auto& reads = s.run(file, CONFILL);
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(trimmed(reads[0].line), "\"it's !! here\" 7");
    EXPECT_EQ(trimmed(reads[1].line), "'say \"!!' 8");
    EXPECT_EQ(trimmed(reads[2].line), std::string(254, ' ') + "!!tail")
        << "a marker starting in column 255 is not looked for";
    // Blanking runs from the marker to column 256; what follows stays.
    EXPECT_EQ(reads[3].line.substr(0, 256), "1" + std::string(255, ' '));
    // The line is 4 + 300 = 304 characters long, so 304 - 256 = 48 of the q's lie behind the
    // blanked columns.
    EXPECT_EQ(reads[3].line.substr(256), std::string(48, 'q'));
    // The marker blanks only to column 256, so text beyond 2048 columns behind it would still
    // be lost: the line is refused.
    expect_reader_stop(dir.write("remark2.txt", "1 !!" + std::string(2100, 'r') + "\n"), CONFILL);
}

TEST(ContourReaderPreset, ConfillKeepsTabs) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "1\t2\n");
    for (const Preset& p : PRESETS) {
        LinesRead s;
        EXPECT_EQ(s.run(file, p.options)[0].line, p.confill ? "1\t2" : "1 2") << p.name;
    }
}

TEST(ContourReaderPreset, EndAndStopMarkers) {
    TempDir dir;
    const std::string file =
        dir.write("a.txt", "3.5 <END> 4.5\nx <end> <Stop> y\nfoo <STOP>\n5 !! <END>\n");
    for (const Preset& p : PRESETS) {
        SCOPED_TRACE(p.name);
        LinesRead s;
        auto& reads = s.run(file, p.options);
        // A marker does not end the reading here: four lines and the end of input give five reads.
        ASSERT_EQ(reads.size(), 5u);
        EXPECT_EQ(reads[0].status, LineStatus::EndMarker);
        // Conarc blanks what follows <END>, here 4 columns, and keeps the length; confill leaves
        // the line as it is.
        EXPECT_EQ(reads[0].line, p.confill ? "3.5 <END> 4.5" : "3.5 <END>    ");
        EXPECT_EQ(reads[1].status, LineStatus::StopMarker) << "<STOP> wins over <END>";
        EXPECT_EQ(reads[2].status, LineStatus::StopMarker);
        EXPECT_EQ(reads[2].line, "foo <STOP>");
        EXPECT_EQ(reads[3].status, LineStatus::Ok);
    }
}

TEST(ContourReaderPreset, ConarcFindsKeywordsInTheFirst200ColumnsOnly) {
    TempDir dir;
    // The whole marker has to fit: after 195 blanks <END> fills columns 196 to 200, after 196 it
    // ends in column 201, one too far for conarc.
    const std::string file =
        dir.write("a.txt", std::string(195, ' ') + "<END>\n" + std::string(196, ' ') + "<END>\n");
    LinesRead s;
    auto& reads = s.run(file, CONARC);
    EXPECT_EQ(reads[0].status, LineStatus::EndMarker);
    EXPECT_EQ(reads[1].status, LineStatus::Ok);
    LinesRead t;
    EXPECT_EQ(t.run(file, CONFILL)[1].status, LineStatus::EndMarker)
        << "confill looks in 256 columns";
}

// The name ends at the first blank, so the trailing words are dropped. Comments are hidden in the
// auxiliary file as in the main one.
TEST(ContourReaderPreset, RedirectReadsTheAuxiliaryFileThenGoesOn) {
    TempDir dir;
    const std::string aux = dir.write("data2.txt", "# aux comment\naux one\naux two\n");
    const std::string file =
        dir.write("main.txt", "first\nredirect:" + aux + "  trailing words\nlast\n");
    for (const Preset& p : PRESETS) {
        SCOPED_TRACE(p.name);
        LinesRead s;
        auto& reads = s.run(file, p.options);
        ASSERT_EQ(reads.size(), 5u);
        EXPECT_EQ(reads[0].line, "first");
        EXPECT_EQ(reads[1].line, "aux one");
        EXPECT_EQ(reads[2].line, "aux two");
        EXPECT_EQ(reads[3].line, "last");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(reads[i].status, LineStatus::Ok);
        EXPECT_EQ(reads[4].status, LineStatus::InputEnded);
        EXPECT_EQ(s.out.str(), "");
    }
}

// A line holding both control and return, in any case, ends the file it stands in. In the
// auxiliary file it leads back to the main file, so a2 is not read; in the main file it ends the
// input, so m2 is not read.
TEST(ContourReaderPreset, ReturnControl) {
    TempDir dir;
    const std::string aux = dir.write("more.txt", "a1\ncontrol is RETURNed here\na2\n");
    const std::string file =
        dir.write("main.txt", "REDIRECT:" + aux + "\nm1\nControl, then Return\nm2\n");
    for (const Preset& p : PRESETS) {
        SCOPED_TRACE(p.name);
        LinesRead s;
        auto& reads = s.run(file, p.options);
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(reads[0].line, "a1");
        EXPECT_EQ(reads[1].line, "m1");
        EXPECT_EQ(reads[2].status, LineStatus::InputEnded);
    }
}

TEST(ContourReaderPreset, ConarcCapacities) {
    TempDir dir;
    // Auxiliary names of up to 1024 characters.
    const std::string long_name(1025, 'a');
    const gw::testing::Stop name_stop =
        expect_reader_stop(dir.write("main.txt", "REDIRECT:" + long_name + "\n"), CONARC);
    EXPECT_EQ(name_stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(name_stop.error_text.find("1024"), std::string::npos);
    // A source without line ends is refused just past the line length, read directly or
    // through a redirection.
    for (const std::string& file :
         {std::string("/dev/zero"), dir.write("zero.txt", "REDIRECT:/dev/zero\n")}) {
        SCOPED_TRACE(file);
        const gw::testing::Stop stop = expect_reader_stop(file, CONARC);
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        // The stop names the file being read, so the redirected case reports /dev/zero and not
        // zero.txt.
        EXPECT_EQ(stop.error_text, "file /dev/zero, line 1: longer than 2048 characters");
    }
}

TEST(ContourReaderPreset, ConfillTakesTheAuxiliaryNameFromTheFirst256Columns) {
    TempDir dir;
    const std::string aux = dir.write("more.txt", "inside\n");
    // The name ends at column 256 even though the line goes on.
    const std::string pad(256 - 9 - aux.size(), ' ');
    // With a path of 40 characters the pad is 207 long, REDIRECT: fills columns 208 to 216 and the
    // name 217 to 256, so xyz starts in column 257. The path must not exceed 247 characters, as
    // the pad length is unsigned.
    const std::string line = pad + "REDIRECT:" + aux + "xyz";
    LinesRead s;
    auto& reads = s.run(dir.write("main.txt", line + "\n"), CONFILL);
    EXPECT_EQ(reads[0].line, "inside");
}

} // namespace
} // namespace gw
