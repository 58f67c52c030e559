/*
 * Pins down how LineReader turns an input file into lines and statuses under the presets of five
 * programs. Most tests write small files, run them through a Session and compare the collected
 * lines; those that expect a refusal go through expect_stop and look at the ProgramStop. The
 * presets differ in markers, line length, quoting, tabs and redirection, so many tests loop over
 * the program names and branch where one departs from the rest. Blanks in the expected lines
 * matter: a comment is often blanked out, not cut off.
 */
#include "common/line_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_stop.hpp"
#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

using testing::TempDir;

// One call's result; the text is kept for end and stop statuses too, since the tests check it
// there as well.
struct Read {
    LineStatus status;
    std::string line;
};

// Opens `file`, reads with `options` until LINE_EOF (at most 50 lines), and returns every
// line with its status.
struct Session {
    // The streams must be declared before `console`, which holds references to them and is
    // initialised in member order.
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    UnitTable units;
    std::vector<Read> reads;

    // Results are added to `reads` and returned by reference, so each new file needs a fresh
    // Session and the reference must not outlive it. The closing LINE_EOF is recorded too: a file
    // of two visible lines gives three entries. The limit of 50 keeps a reader that never reports
    // the end from hanging the test.
    std::vector<Read>& run(const std::string& file, const LineReaderOptions& options) {
        UnitFile& primary = open_unit_or_raise(units, 10, file, FileMode::ReadText);
        LineReader reader(console, primary, options);
        for (int i = 0; i < 50; ++i) {
            std::string line;
            const LineStatus status = read_input_line(reader, line);
            reads.push_back({status, line});
            if (status == LINE_EOF) break;
        }
        return reads;
    }
};

// For a string of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// string is erased.
std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Returns the stop that reading `file` must cause. The dialogue is copied out in the handler,
// because the Session and its streams end with this function. When no stop comes, the failure is
// recorded and an empty stop returned, so the caller's remaining checks still run.
ProgramStop expect_stop(const std::string& file, const LineReaderOptions& options,
                        std::string* console_out = nullptr) {
    Session s;
    try {
        s.run(file, options);
    } catch (const ProgramStop& stop) {
        if (console_out != nullptr) *console_out = s.out.str();
        return stop;
    }
    ADD_FAILURE() << "expected a stop";
    return {};
}

// The programs whose readers follow REDIRECT: lines; postobs is left out because it treats such a
// line as plain text.
const std::vector<std::string> REDIRECTING = {"budobs", "gridbuild", "conarc", "confill"};
const std::vector<std::string> ALL_PROGRAMS = {"budobs", "gridbuild", "conarc", "confill",
                                               "postobs"};

// The heading leaves no entry, while the empty third line is delivered as an empty line. "5.0  !
// remark" has 13 characters: after blanking, "5.0" and 10 blanks remain. In confill a single "!"
// starts no comment.
TEST(LineReader, CommentsAreHidden) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "# heading\n5.0  ! remark\n\n");
    for (const std::string& program : ALL_PROGRAMS) {
        SCOPED_TRACE(program);
        Session s;
        auto& reads = s.run(file, line_reader_options_for(program));
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(reads[0].status, LINE_OK);
        EXPECT_EQ(reads[0].line,
                  program == "confill" ? "5.0  ! remark" : "5.0" + std::string(10, ' '));
        EXPECT_EQ(reads[1].status, LINE_OK);
        EXPECT_EQ(reads[1].line, "");
        EXPECT_EQ(reads[2].status, LINE_EOF);
        EXPECT_EQ(trimmed(reads[2].line), "EOF");
    }
}

// The confill end line is filled up to the line length of 2048: 3 letters and 2045 blanks. budobs
// gives the bare word.
TEST(LineReader, EndOfInputLineForms) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "1\n");
    Session s;
    EXPECT_EQ(s.run(file, budobs_line_reader()).back().line, "EOF");
    Session t;
    EXPECT_EQ(t.run(file, confill_line_reader()).back().line, "EOF" + std::string(2045, ' '));
}

// Outside confill the first "!" ends the line even within a name or quotes, so 'a!!b' leaves only
// 'a. confill wants "!!" and respects quotes. The <END> of the second line lies in the comment in
// both cases, so the status stays LINE_OK.
TEST(LineReader, InlineMarkerEndsNamesAndNumbers) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "data!x.txt 3\n'a!!b' 5 !! c <END>\n");
    for (const std::string& program : ALL_PROGRAMS) {
        SCOPED_TRACE(program);
        Session s;
        auto& reads = s.run(file, line_reader_options_for(program));
        ASSERT_EQ(reads.size(), 3u);
        if (program == "confill") {
            EXPECT_EQ(reads[0].line, "data!x.txt 3");
            EXPECT_EQ(trimmed(reads[1].line), "'a!!b' 5");
            EXPECT_EQ(reads[1].status, LINE_OK) << "the marker inside the comment has no effect";
        } else {
            EXPECT_EQ(trimmed(reads[0].line), "data");
            EXPECT_EQ(trimmed(reads[1].line), "'a");
            EXPECT_EQ(reads[1].status, LINE_OK);
        }
    }
}

// In the second line the single quote opens first, so the double quote inside it is plain text,
// and the quoted part ends at the next single quote. The third line has 254 blanks, which puts its
// marker in columns 255 and 256.
TEST(LineReader, ConfillQuoteRuleAndColumnLimits) {
    TempDir dir;
    const std::string far(300, 'z');
    const std::string file = dir.write("a.txt", "\"it's !! here\" 7 !! gone\n'say \"!!' 8 !!x\n" +
                                                    std::string(254, ' ') + "!!tail\n" + "1 !!" +
                                                    std::string(300, 'q') + "\n");
    Session s;
    auto& reads = s.run(file, confill_line_reader());
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(trimmed(reads[0].line), "\"it's !! here\" 7");
    EXPECT_EQ(trimmed(reads[1].line), "'say \"!!' 8");
    EXPECT_EQ(trimmed(reads[2].line), std::string(254, ' ') + "!!tail")
        << "a marker starting in column 255 is not looked for";
    // Blanking runs from the marker to column 256; what follows stays.
    EXPECT_EQ(reads[3].line.substr(0, 256), "1" + std::string(255, ' '));
    // The line has 4 + 300 = 304 characters; the 48 beyond column 256 keep their text.
    EXPECT_EQ(reads[3].line.substr(256), std::string(48, 'q'));
}

TEST(LineReader, TabsBecomeBlanksWhereTheProgramSaysSo) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "1\t2\n");
    for (const std::string& program : ALL_PROGRAMS) {
        Session s;
        // confill and postobs hand the tab on unchanged.
        const bool blanks = program != "confill" && program != "postobs";
        EXPECT_EQ(s.run(file, line_reader_options_for(program))[0].line, blanks ? "1 2" : "1\t2")
            << program;
    }
}

// Markers are found in either case. After <END> the rest of the line is blanked, so " 4.5" becomes
// four blanks, except in confill, which leaves it. In the last line the marker sits behind a
// comment and has no effect.
TEST(LineReader, EndAndStopMarkers) {
    TempDir dir;
    const std::string file =
        dir.write("a.txt", "3.5 <END> 4.5\nx <end> <Stop> y\nfoo <STOP>\n5 !! <END>\n");
    for (const std::string& program : ALL_PROGRAMS) {
        SCOPED_TRACE(program);
        const bool confill = program == "confill";
        const LineStatus stop = confill ? LINE_STOP_CONFILL : LINE_STOP;
        Session s;
        auto& reads = s.run(file, line_reader_options_for(program));
        // Four lines and the end: neither marker makes the reader itself stop, and acting on the
        // status is up to its caller.
        ASSERT_EQ(reads.size(), 5u);
        EXPECT_EQ(reads[0].status, LINE_END);
        EXPECT_EQ(reads[0].line, confill ? "3.5 <END> 4.5" : "3.5 <END>    ");
        EXPECT_EQ(reads[1].status, stop) << "<STOP> wins over <END>";
        EXPECT_EQ(reads[2].status, stop);
        EXPECT_EQ(reads[2].line, "foo <STOP>");
        EXPECT_TRUE(is_stop_status(reads[2].status));
        EXPECT_EQ(reads[3].status, LINE_OK);
    }
}

// Five letters after 195 blanks fill columns 196 to 200 and are just found; one blank more moves
// the last letter to column 201. budobs, on the same file, finds that one too.
TEST(LineReader, ConarcFindsKeywordsInTheFirst200ColumnsOnly) {
    TempDir dir;
    const std::string file =
        dir.write("a.txt", std::string(195, ' ') + "<END>\n" + std::string(196, ' ') + "<END>\n");
    Session s;
    auto& reads = s.run(file, conarc_line_reader());
    EXPECT_EQ(reads[0].status, LINE_END);
    EXPECT_EQ(reads[1].status, LINE_OK);
    Session t;
    EXPECT_EQ(t.run(file, budobs_line_reader())[1].status, LINE_END);
}

// The redirecting line itself is not delivered, its keyword may be in lower case, and words after
// the name are ignored. Comments in the auxiliary file are hidden as in the main one, and its end
// brings the reader back without an entry of its own.
TEST(LineReader, RedirectReadsTheAuxiliaryFileThenGoesOn) {
    TempDir dir;
    const std::string aux = dir.write("data2.txt", "# aux comment\naux one\naux two\n");
    const std::string file =
        dir.write("main.txt", "first\nredirect:" + aux + "  trailing words\nlast\n");
    for (const std::string& program : REDIRECTING) {
        SCOPED_TRACE(program);
        Session s;
        auto& reads = s.run(file, line_reader_options_for(program));
        ASSERT_EQ(reads.size(), 5u);
        EXPECT_EQ(reads[0].line, "first");
        EXPECT_EQ(reads[1].line, "aux one");
        EXPECT_EQ(reads[2].line, "aux two");
        EXPECT_EQ(reads[3].line, "last");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(reads[i].status, LINE_OK);
        EXPECT_EQ(reads[4].status, LINE_EOF);
        EXPECT_EQ(s.out.str(), "");
    }
}

// Builds the reader by hand, because current_input has to be examined between two reads, which
// Session does not allow.
TEST(LineReader, CurrentInputFollowsTheRedirection) {
    TempDir dir;
    const std::string aux = dir.write("aux.txt", "a1\na2\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "\nm1\n");
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    UnitTable units;
    UnitFile& primary = open_unit_or_raise(units, 10, file, FileMode::ReadText);
    LineReader reader(console, primary, gridbuild_line_reader());
    std::string line;
    EXPECT_EQ(&current_input(reader), &primary);
    read_input_line(reader, line);
    EXPECT_EQ(line, "a1");
    EXPECT_TRUE(is_redirected(reader));
    EXPECT_EQ(current_input(reader).name, aux);
    EXPECT_EQ(current_input(reader).unit, 99);
    // Takes "a2" directly from the unit, past the reader. The reader shares the unit's position,
    // so its next read meets the end of the auxiliary file and goes on with "m1" in the main file.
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
    Session s;
    auto& reads = s.run(file, gridbuild_line_reader());
    EXPECT_EQ(reads[0].line, "inside");
    EXPECT_EQ(reads[1].status, LINE_EOF);
}

// Here both the redirection and "return control" are ordinary text, delivered with LINE_OK.
TEST(LineReader, PostobsHasNoRedirection) {
    TempDir dir;
    const std::string aux = dir.write("data2.txt", "inside\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "\nreturn control\n");
    Session s;
    auto& reads = s.run(file, postobs_line_reader());
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].line, "REDIRECT:" + aux);
    EXPECT_EQ(reads[1].line, "return control");
    EXPECT_EQ(reads[1].status, LINE_OK);
}

// A line that contains both words, in either order and case and even inside a longer word such as
// "RETURNed", ends the current file. In the auxiliary file it leads back to the main file, so "a2"
// is not seen; in the main file it counts as the end of input, so "m2" is not seen either.
TEST(LineReader, ReturnControl) {
    TempDir dir;
    const std::string aux = dir.write("aux.txt", "a1\ncontrol is RETURNed here\na2\n");
    const std::string file =
        dir.write("main.txt", "REDIRECT:" + aux + "\nm1\nControl, then Return\nm2\n");
    for (const std::string& program : REDIRECTING) {
        SCOPED_TRACE(program);
        Session s;
        auto& reads = s.run(file, line_reader_options_for(program));
        ASSERT_EQ(reads.size(), 3u);
        EXPECT_EQ(reads[0].line, "a1");
        EXPECT_EQ(reads[1].line, "m1");
        EXPECT_EQ(reads[2].status, LINE_EOF);
    }
}

TEST(LineReader, SkipLinesInBudobs) {
    TempDir dir;
    const std::string aux = dir.write("aux.txt", "skip 1\nskip 2\nthird\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "  SKIPLINES=2\nafter\n");
    Session s;
    auto& reads = s.run(file, budobs_line_reader());
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].line, "third");
    EXPECT_EQ(reads[1].line, "after");
    const std::string said = s.out.str();
    // Only pieces of the message are compared, which leaves the spacing around the number free.
    EXPECT_EQ(said.front(), ' ');
    EXPECT_NE(said.find("  Skipping "), std::string::npos);
    EXPECT_NE(said.find(" 2"), std::string::npos);
    EXPECT_NE(said.find(" lines."), std::string::npos);
    EXPECT_EQ(said.back(), '\n');

    // Other programs read no SKIPLINES=: the whole auxiliary file comes through.
    Session g;
    auto& all = g.run(file, gridbuild_line_reader());
    EXPECT_EQ(all[0].line, "skip 1");
    EXPECT_EQ(g.out.str(), "");
}

// The keyword may be in lower case with a blank before its number. Five lines are to be skipped
// and the file has one: reaching its end is no error, and reading goes on in the main file.
TEST(LineReader, SkippingPastTheEndOfTheAuxiliaryFile) {
    TempDir dir;
    const std::string aux = dir.write("aux.txt", "only\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "  skiplines= 5\nafter\n");
    Session s;
    auto& reads = s.run(file, budobs_line_reader());
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].line, "after");
}

TEST(LineReader, MissingAuxiliaryFile) {
    TempDir dir;
    const std::string file = dir.write("main.txt", "REDIRECT:no_such_aux_file.txt  \n");
    std::string said;
    const ProgramStop stop = expect_stop(file, gridbuild_line_reader(), &said);
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    // The name is filled up to 40 characters, here 20 and 20 blanks, before the blank that
    // precedes "does".
    EXPECT_EQ(said, "\n   ERROR opening auxillary input file  \n\n   The file:  "
                    "no_such_aux_file.txt                     does not exist.\n\n");
    // The last line is carried in the stop and is not part of what was already written to the
    // console.
    EXPECT_EQ(stop.console_text, " \n");

    // Only 40 characters of the name are shown.
    const std::string long_name = std::string(45, 'n');
    std::string said_long;
    expect_stop(dir.write("m2.txt", "REDIRECT:" + long_name + "\n"), budobs_line_reader(),
                &said_long);
    EXPECT_NE(said_long.find("   The file:  " + std::string(40, 'n') + " does not exist."),
              std::string::npos);
}

// A redirection inside an auxiliary file is refused even though the file it names exists. The
// message names both the auxiliary and the main file, so that the user can find the line.
TEST(LineReader, RedirectionDoesNotNest) {
    TempDir dir;
    const std::string inner = dir.write("inner.txt", "x\n");
    const std::string aux = dir.write("aux.txt", "ok\nREDIRECT:" + inner + "\n");
    const std::string file = dir.write("main.txt", "REDIRECT:" + aux + "\n");
    const ProgramStop stop = expect_stop(file, budobs_line_reader());
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find(aux), std::string::npos);
    EXPECT_NE(stop.error_text.find(file), std::string::npos);
    EXPECT_EQ(stop.console_text, "");
}

// Each limit is tried at its edge: a name of 1025 characters against 1024, and lines of 256 and
// 257 characters against 256. What counts is whether text would be lost, so blanks or a comment
// beyond the limit are accepted.
TEST(LineReader, CapacitiesAreRefused) {
    TempDir dir;
    // gridbuild and conarc take auxiliary names of up to 1024 characters.
    const std::string long_name(1025, 'a');
    const ProgramStop name_stop =
        expect_stop(dir.write("main.txt", "REDIRECT:" + long_name + "\n"), conarc_line_reader());
    EXPECT_EQ(name_stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(name_stop.error_text.find("1024"), std::string::npos);

    // postobs lines hold 256 characters; trailing blanks beyond them do no harm.
    Session s;
    auto& reads =
        s.run(dir.write("ok.txt", std::string(256, 'x') + "    \n"), postobs_line_reader());
    EXPECT_EQ(reads[0].line, std::string(256, 'x'));
    // Nor does an in-line comment that starts within them and runs on beyond them.
    Session c;
    auto& commented =
        c.run(dir.write("remark.txt", std::string(250, 'x') + " ! " + std::string(20, 'r') + "\n"),
              postobs_line_reader());
    // The comment starts in column 252; blanking leaves 250 letters and 6 blanks, which is the
    // full length of 256.
    EXPECT_EQ(commented[0].line, std::string(250, 'x') + std::string(6, ' '));
    // In confill the marker blanks only to column 256, so text beyond 2048 columns behind it
    // would still be lost.
    expect_stop(dir.write("remark2.txt", "1 !!" + std::string(2100, 'r') + "\n"),
                confill_line_reader());
    const ProgramStop line_stop = expect_stop(
        dir.write("long.txt", "ok\n" + std::string(257, 'x') + "\n"), postobs_line_reader());
    EXPECT_EQ(line_stop.status, EXIT_INPUT_STOP);
    // The first line is good, so the message must give the number of the line at fault.
    EXPECT_NE(line_stop.error_text.find("line 2"), std::string::npos);
    EXPECT_NE(line_stop.error_text.find("256"), std::string::npos);
}

// Uses /dev/zero as a source that never ends, so a reader that looked for the line end before
// checking the length would not return.
TEST(LineReader, LongLinesAreReadOnlyAsFarAsTheyMatter) {
    TempDir dir;
    const std::string endless_line = "file /dev/zero, line 1: longer than 2048 characters";
    // A source without line ends is refused just past the line length, read directly or
    // through a redirection.
    for (const std::string& file :
         {std::string("/dev/zero"), dir.write("main.txt", "REDIRECT:/dev/zero\n")}) {
        SCOPED_TRACE(file);
        const ProgramStop stop = expect_stop(file, conarc_line_reader());
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        // The same text is expected both times, because the message names the file being read, not
        // the one that redirected to it.
        EXPECT_EQ(stop.error_text, endless_line);
    }
    // Comment lines, an in-line comment running on beyond the line length and lines skipped
    // by SKIPLINES= are read over to their line end, and the next line is read whole.
    const std::string remark(100000, 'r');
    const std::string aux = dir.write("aux.txt", remark + "\nkept\n");
    const std::string file =
        dir.write("long.txt", "#" + remark + "\n5.0 !" + remark + "\r\nREDIRECT:" + aux +
                                  "  SKIPLINES=1\nafter\n");
    Session s;
    auto& reads = s.run(file, budobs_line_reader());
    ASSERT_EQ(reads.size(), 4u);
    // The line is cut at 2048 characters, 3 and 2045 blanks, and the carriage return at its end
    // has gone with the comment.
    EXPECT_EQ(reads[0].line, "5.0" + std::string(2045, ' '));
    EXPECT_EQ(reads[1].line, "kept");
    EXPECT_EQ(reads[2].line, "after");
    EXPECT_EQ(reads[3].status, LINE_EOF);
}

// "REDIRECT:" takes 9 columns, so the padding puts the name's last letter exactly in column 256.
// If the reader looked further it would take "xyz" as part of the name and find no such file. The
// path may have at most 247 characters, or the unsigned subtraction wraps.
TEST(LineReader, ConfillTakesTheAuxiliaryNameFromTheFirst256Columns) {
    TempDir dir;
    const std::string aux = dir.write("aux.txt", "inside\n");
    // The name ends at column 256 even though the line goes on.
    const std::string pad(256 - 9 - aux.size(), ' ');
    const std::string line = pad + "REDIRECT:" + aux + "xyz";
    Session s;
    auto& reads = s.run(dir.write("main.txt", line + "\n"), confill_line_reader());
    EXPECT_EQ(reads[0].line, "inside");
}

// The blanks around the caller's markers are ignored: " // " hides a line that starts with "//".
// The new marker replaces the preset one, so "# kept" is now text. From the ";" on, "1 ; two" is
// blanked but keeps its 7 characters.
TEST(LineReader, CallerMarkers) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "// note\n# kept\n1 ; two\n");
    LineReaderOptions o = budobs_line_reader();
    o.comment_marker = " // ";
    o.inline_marker = "  ;  ";
    Session s;
    auto& reads = s.run(file, o);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].line, "# kept");
    EXPECT_EQ(reads[1].line, "1      ");
}

// An unknown program name throws instead of falling back to a default preset.
TEST(LineReader, PresetNames) {
    EXPECT_THROW(line_reader_options_for("nosuch"), std::invalid_argument);
    EXPECT_EQ(line_reader_options_for("postobs").line_length, 256u);
    EXPECT_EQ(line_reader_options_for("confill").stop_status, LINE_STOP_CONFILL);
}

} // namespace
} // namespace gw
