/*
 * Writes small input files into a temporary directory, reads them through LinesRead with a chosen
 * set of options, and compares the lines, statuses and console output that come back. Three option
 * sets are looked up by name, so one case can run over several of them. Cases that must end the
 * program go through expect_stop, which hands back the exit status, the error text and the console
 * text. A read ends with an extra entry for the end of input, so the expected counts are one above
 * the number of data lines wherever the reader got that far.
 */
#include "formats/line_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/lines_read.hpp"
#include "testsupport/program_runner.hpp"
#include "testsupport/stop_outcome.hpp"

// The reader's options, each in a set of options the tests state here; how the programs'
// presets read (the contour programs' with the in-line marker "!!", keywords in the first 200
// or 256 columns, tabs kept) is tested beside each preset.

namespace gw {
namespace {

using testing::LinesRead;
using testing::TempDir;
using testing::trimmed;

// The two texts are separate: for a missing auxiliary file the string behind console_out stays
// empty while the returned console_text holds the message.
gw::testing::Stop expect_stop(const std::string& file, const LineReaderOptions& options,
                              std::string* console_out = nullptr) {
    return gw::testing::expect_reader_stop(file, options, console_out);
}

// "SKIPLINES=n" honoured on a REDIRECT line.
LineReaderOptions skipping_reader() {
    LineReaderOptions o;
    o.skiplines = true;
    return o;
}

// Auxiliary file names of up to 1024 characters.
LineReaderOptions long_name_reader() {
    LineReaderOptions o;
    o.auxiliary_name_length = 1024;
    return o;
}

// Lines of 256 columns, tabs kept, no redirection.
LineReaderOptions short_line_reader() {
    LineReaderOptions o;
    o.line_length = 256;
    o.tabs_to_blanks = false;
    o.redirection = false;
    return o;
}

// The reader forms by name, for tables of cases over forms.
LineReaderOptions reader_form(const std::string& form) {
    // A name that matches neither test falls through to the short-line options, so a new form
    // needs its own branch here before it is added to ALL_FORMS.
    if (form == "skipping") return skipping_reader();
    if (form == "long names") return long_name_reader();
    return short_line_reader();
}

// The short-line form is left out because it turns redirection off; a REDIRECT line there is
// ordinary text.
const std::vector<std::string> REDIRECTING = {"skipping", "long names"};
const std::vector<std::string> ALL_FORMS = {"skipping", "long names", "short lines"};

TEST(LineReader, CommentsAreHidden) {
    TempDir dir;
    // A comment line vanishes without a read of its own, but an empty line is data and comes back
    // as an empty string with status Ok.
    const std::string file = dir.write("a.txt", "# heading\n5.0  ! remark\n\n");
    for (const std::string& form : ALL_FORMS) {
        SCOPED_TRACE(form);
        LinesRead s;
        auto& reads = s.run(file, reader_form(form));
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(reads[0].status, LineStatus::Ok);
        // An in-line comment is overwritten with blanks, not cut off. The source line has 13
        // characters, so 3 for the number and 10 blanks remain.
        EXPECT_EQ(reads[0].line, "5.0" + std::string(10, ' '));
        EXPECT_EQ(reads[1].status, LineStatus::Ok);
        EXPECT_EQ(reads[1].line, "");
        EXPECT_EQ(reads[2].status, LineStatus::InputEnded);
        EXPECT_EQ(trimmed(reads[2].line), "EOF");
    }
}

TEST(LineReader, EndOfInputLineForms) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "1\n");
    LinesRead s;
    EXPECT_EQ(s.run(file, skipping_reader()).back().line, "EOF");
    LineReaderOptions padded;
    padded.end_line = EndLineForm::EofPadded;
    LinesRead t;
    // The padded form fills the whole line length: 3 characters and 2045 blanks make 2048.
    EXPECT_EQ(t.run(file, padded).back().line, "EOF" + std::string(2045, ' '));
}

TEST(LineReader, InlineMarkerEndsNamesAndNumbers) {
    TempDir dir;
    // The marker counts wherever it stands, even inside a name or between quotes: "data!x.txt 3"
    // leaves "data" and "'a!!b' 5" leaves "'a". The <END> after it belongs to the remark, so the
    // second line keeps status Ok.
    const std::string file = dir.write("a.txt", "data!x.txt 3\n'a!!b' 5 !! c <END>\n");
    for (const std::string& form : ALL_FORMS) {
        SCOPED_TRACE(form);
        LinesRead s;
        auto& reads = s.run(file, reader_form(form));
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(trimmed(reads[0].line), "data");
        EXPECT_EQ(trimmed(reads[1].line), "'a");
        EXPECT_EQ(reads[1].status, LineStatus::Ok);
    }
}

TEST(LineReader, TabsBecomeBlanksWhereTheProgramSaysSo) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "1\t2\n");
    for (const std::string& form : ALL_FORMS) {
        LinesRead s;
        // One tab turns into one blank, with no move to a tab stop, so the columns of the text
        // after it do not shift.
        const bool blanks = form != "short lines";
        EXPECT_EQ(s.run(file, reader_form(form))[0].line, blanks ? "1 2" : "1\t2") << form;
    }
}

TEST(LineReader, EndAndStopMarkers) {
    TempDir dir;
    // The markers are found in either case. The last line has its <END> behind the in-line marker,
    // where it must not count, and the fifth read is the end of input.
    const std::string file =
        dir.write("a.txt", "3.5 <END> 4.5\nx <end> <Stop> y\nfoo <STOP>\n5 !! <END>\n");
    for (const std::string& form : ALL_FORMS) {
        SCOPED_TRACE(form);
        const LineStatus stop = LineStatus::StopMarker;
        LinesRead s;
        auto& reads = s.run(file, reader_form(form));
        ASSERT_EQ(reads.size(), 5u);
        EXPECT_EQ(reads[0].status, LineStatus::EndMarker);
        // What follows the marker is blanked and the marker itself stays: 9 characters up to the
        // ">" and 4 blanks in place of " 4.5" keep the length at 13.
        EXPECT_EQ(reads[0].line, "3.5 <END>    ");
        EXPECT_EQ(reads[1].status, stop) << "<STOP> wins over <END>";
        EXPECT_EQ(reads[2].status, stop);
        EXPECT_EQ(reads[2].line, "foo <STOP>");
        EXPECT_EQ(reads[3].status, LineStatus::Ok);
    }
}

TEST(LineReader, KeywordsAreFoundInTheColumnsTheOptionsSay) {
    TempDir dir;
    // The first <END> fills columns 196 to 200 and the second 197 to 201. With a limit of 200 the
    // second has its ">" outside the searched columns, so a marker has to lie wholly inside them.
    const std::string file =
        dir.write("a.txt", std::string(195, ' ') + "<END>\n" + std::string(196, ' ') + "<END>\n");
    LineReaderOptions first_200;
    first_200.upper_case_columns = 200;
    LinesRead s;
    auto& reads = s.run(file, first_200);
    EXPECT_EQ(reads[0].status, LineStatus::EndMarker);
    EXPECT_EQ(reads[1].status, LineStatus::Ok);
    LinesRead t;
    // The same second line is recognised here, which shows that the limit of 200 caused the miss
    // above.
    EXPECT_EQ(t.run(file, skipping_reader())[1].status, LineStatus::EndMarker);
}

TEST(LineReader, RedirectReadsTheAuxiliaryFileThenGoesOn) {
    TempDir dir;
    const std::string aux = dir.write("data2.txt", "# aux comment\naux one\naux two\n");
    // The keyword works in lower case, the file name ends at the first blank, and the words behind
    // it are ignored. The REDIRECT line is not handed to the caller: its place is taken by the
    // lines of the auxiliary file, with comments hidden there too.
    const std::string file =
        dir.write("main.txt", "first\nredirect:" + aux + "  trailing words\nlast\n");
    for (const std::string& form : REDIRECTING) {
        SCOPED_TRACE(form);
        LinesRead s;
        auto& reads = s.run(file, reader_form(form));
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

TEST(LineReader, CurrentInputFollowsTheRedirection) {
    TempDir dir;
    const std::string aux = dir.write("more.txt", "a1\na2\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "\nm1\n");
    UnitTable units;
    // The reader is built by hand here, because the test needs to look at its current input
    // between reads. The main file sits on unit 10 and the auxiliary file is expected on unit 99.
    UnitFile& primary = open_unit_or_raise(units, 10, file, FileMode::ReadText);
    LineReader reader(TextSink{}, primary, long_name_reader());
    std::string line;
    // Building the reader does not look ahead; the redirection on the first line takes effect with
    // the first read.
    EXPECT_EQ(&current_input(reader), &primary);
    read_input_line(reader, line);
    EXPECT_EQ(line, "a1");
    EXPECT_TRUE(is_redirected(reader));
    EXPECT_EQ(current_input(reader).name, aux);
    EXPECT_EQ(current_input(reader).unit, 99);
    // This read goes past the reader, straight to the auxiliary file. Both share one file
    // position, so the reader's next call finds that file at its end, returns to the main file and
    // yields "m1".
    read_text_line(current_input(reader), line);
    EXPECT_EQ(line, "a2");
    read_input_line(reader, line);
    EXPECT_EQ(line, "m1");
    EXPECT_FALSE(is_redirected(reader));
}

TEST(LineReader, BlanksAfterTheColonAreSkipped) {
    TempDir dir;
    const std::string aux = dir.write("data2.txt", "inside\n");
    const std::string file = dir.write("main.txt", "REDIRECT:   " + aux + "\n");
    LinesRead s;
    // Nothing follows the REDIRECT line in the main file, so the second read meets the end of both
    // files and reports a single end of input.
    auto& reads = s.run(file, long_name_reader());
    EXPECT_EQ(reads[0].line, "inside");
    EXPECT_EQ(reads[1].status, LineStatus::InputEnded);
}

TEST(LineReader, PostobsHasNoRedirection) {
    TempDir dir;
    const std::string aux = dir.write("data2.txt", "inside\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "\nreturn control\n");
    LinesRead s;
    // With redirection off, both the REDIRECT line and "return control" pass through unchanged as
    // data with status Ok.
    auto& reads = s.run(file, short_line_reader());
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].line, "REDIRECT:" + aux);
    EXPECT_EQ(reads[1].line, "return control");
    EXPECT_EQ(reads[1].status, LineStatus::Ok);
}

TEST(LineReader, ReturnControl) {
    TempDir dir;
    // The two words may stand in either order, in mixed case and inside a longer word such as
    // "RETURNed". In the auxiliary file such a line goes back to the main file, so "a2" is not
    // read. In the main file it ends the input, so "m2" is not read either.
    const std::string aux = dir.write("more.txt", "a1\ncontrol is RETURNed here\na2\n");
    const std::string file =
        dir.write("main.txt", "REDIRECT:" + aux + "\nm1\nControl, then Return\nm2\n");
    for (const std::string& form : REDIRECTING) {
        SCOPED_TRACE(form);
        LinesRead s;
        auto& reads = s.run(file, reader_form(form));
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(reads[0].line, "a1");
        EXPECT_EQ(reads[1].line, "m1");
        EXPECT_EQ(reads[2].status, LineStatus::InputEnded);
    }
}

TEST(LineReader, SkipLinesInBudobs) {
    TempDir dir;
    const std::string aux = dir.write("more.txt", "skip 1\nskip 2\nthird\n");
    // The count applies to the auxiliary file: two lines are passed over and "third" is the first
    // one returned.
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "  SKIPLINES=2\nafter\n");
    LinesRead s;
    auto& reads = s.run(file, skipping_reader());
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].line, "third");
    EXPECT_EQ(reads[1].line, "after");
    const std::string said = s.out.str();
    // The message is checked in pieces, which leaves the width of the number field open.
    EXPECT_EQ(said.front(), ' ');
    EXPECT_NE(said.find("  Skipping "), std::string::npos);
    EXPECT_NE(said.find(" 2"), std::string::npos);
    EXPECT_NE(said.find(" lines."), std::string::npos);
    EXPECT_EQ(said.back(), '\n');

    // Without the option SKIPLINES= does nothing: the whole auxiliary file comes through.
    LinesRead g;
    auto& all = g.run(file, long_name_reader());
    EXPECT_EQ(all[0].line, "skip 1");
    EXPECT_EQ(g.out.str(), "");
}

TEST(LineReader, SkippingPastTheEndOfTheAuxiliaryFile) {
    TempDir dir;
    const std::string aux = dir.write("more.txt", "only\n");
    // The keyword is accepted in lower case and with a blank before the number. Asking for 5 lines
    // of a file with 1 is no error: reading goes on in the main file with "after".
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "  skiplines= 5\nafter\n");
    LinesRead s;
    auto& reads = s.run(file, skipping_reader());
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].line, "after");
}

TEST(LineReader, MissingAuxiliaryFile) {
    TempDir dir;
    const std::string file = dir.write("main.txt", "REDIRECT:no_such_aux_file.txt  \n");
    std::string said;
    const gw::testing::Stop stop = expect_stop(file, long_name_reader(), &said);
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(said, "");
    // The name is shown in a field of 40 columns: its 20 characters are followed by 20 blanks,
    // then by the one blank that belongs to " does not exist."
    EXPECT_EQ(stop.console_text, "\n   ERROR opening auxillary input file  \n\n   The file:  "
                                 "no_such_aux_file.txt                     does not exist.\n\n \n");

    // Only 40 characters of the name are shown.
    const std::string long_name = std::string(45, 'n');
    const std::string said_long =
        expect_stop(dir.write("m2.txt", "REDIRECT:" + long_name + "\n"), skipping_reader())
            .console_text;
    EXPECT_NE(said_long.find("   The file:  " + std::string(40, 'n') + " does not exist."),
              std::string::npos);
}

TEST(LineReader, RedirectionDoesNotNest) {
    TempDir dir;
    const std::string inner = dir.write("inner.txt", "x\n");
    // The first line reads normally; the stop comes from the second, although the inner file
    // exists. The error text has to name both the auxiliary file and the main file, and nothing
    // goes to the console text.
    const std::string aux = dir.write("more.txt", "ok\nREDIRECT:" + inner + "\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "\n");
    const gw::testing::Stop stop = expect_stop(file, skipping_reader());
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find(aux), std::string::npos);
    EXPECT_NE(stop.error_text.find(file), std::string::npos);
    EXPECT_EQ(stop.console_text, "");
}

TEST(LineReader, CapacitiesAreRefused) {
    TempDir dir;
    // Auxiliary names of up to 1024 characters where the options allow them.
    const std::string long_name(1025, 'a');
    const gw::testing::Stop name_stop =
        expect_stop(dir.write("main.txt", "REDIRECT:" + long_name + "\n"), long_name_reader());
    EXPECT_EQ(name_stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(name_stop.error_text.find("1024"), std::string::npos);

    // Lines of 256 characters; trailing blanks beyond them do no harm.
    LinesRead s;
    auto& reads = s.run(dir.write("ok.txt", std::string(256, 'x') + "    \n"), short_line_reader());
    EXPECT_EQ(reads[0].line, std::string(256, 'x'));
    // Nor does an in-line comment that starts within them and runs on beyond them.
    LinesRead c;
    auto& commented =
        c.run(dir.write("remark.txt", std::string(250, 'x') + " ! " + std::string(20, 'r') + "\n"),
              short_line_reader());
    // The marker is in column 252 and the line has 273 characters. The result ends at column 256,
    // so 6 blanks follow the 250 characters of data.
    EXPECT_EQ(commented[0].line, std::string(250, 'x') + std::string(6, ' '));
    // A line of one character too many is refused, and the short line ahead of it shows that the
    // error counts from 1 and names the second line.
    const gw::testing::Stop line_stop = expect_stop(
        dir.write("long.txt", "ok\n" + std::string(257, 'x') + "\n"), short_line_reader());
    EXPECT_EQ(line_stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(line_stop.error_text.find("line 2"), std::string::npos);
    EXPECT_NE(line_stop.error_text.find("256"), std::string::npos);
}

TEST(LineReader, LongLinesAreReadOnlyAsFarAsTheyMatter) {
    TempDir dir;
    // The text is the same for both sources below: through a redirection, the file and line named
    // are those of the auxiliary file, not of main.txt.
    const std::string endless_line = "file /dev/zero, line 1: longer than 2048 characters";
    // A source without line ends is refused just past the line length, read directly or
    // through a redirection.
    for (const std::string& file :
         {std::string("/dev/zero"), dir.write("main.txt", "REDIRECT:/dev/zero\n")}) {
        SCOPED_TRACE(file);
        const gw::testing::Stop stop = expect_stop(file, long_name_reader());
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.error_text, endless_line);
    }
    // Comment lines, an in-line comment running on beyond the line length and lines skipped
    // by SKIPLINES= are read over to their line end, and the next line is read whole.
    const std::string remark(100000, 'r');
    // The first line is far beyond 2048 characters and passes because SKIPLINES=1 drops it.
    // Without the skip it would be data of excessive length.
    const std::string aux = dir.write("more.txt", remark + "\nkept\n");
    const std::string file =
        dir.write("long.txt", "#" + remark + "\n5.0 !" + remark + "\r\nREDIRECT:" + aux +
                                  "  SKIPLINES=1\nafter\n");
    LinesRead s;
    auto& reads = s.run(file, skipping_reader());
    ASSERT_EQ(reads.size(), 4u);
    // The remark is blanked up to the line length, 3 and 2045 making 2048. The carriage return at
    // the end of this line lies beyond that and leaves no trace.
    EXPECT_EQ(reads[0].line, "5.0" + std::string(2045, ' '));
    EXPECT_EQ(reads[1].line, "kept");
    EXPECT_EQ(reads[2].line, "after");
    EXPECT_EQ(reads[3].status, LineStatus::InputEnded);
}

TEST(LineReader, CallerMarkers) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "// note\n# kept\n1 ; two\n");
    LineReaderOptions o = skipping_reader();
    // The blanks around both markers do not count: "// note" has none in front, and "1 ; two" has
    // a single one on either side of the semicolon, yet both match.
    o.comment_marker = " // ";
    o.inline_marker = "  ;  ";
    LinesRead s;
    auto& reads = s.run(file, o);
    ASSERT_EQ(reads.size(), 3u);
    // A marker given by the caller replaces "#", so this line is now data.
    EXPECT_EQ(reads[0].line, "# kept");
    EXPECT_EQ(reads[1].line, "1      ");
}

} // namespace
} // namespace gw
