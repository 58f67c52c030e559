#pragma once
// The reader of most text input files: it hides comment lines and in-line comments, lets a
// file hand over to an auxiliary file for a while ("REDIRECT:name"), lets a file end early (a
// line holding both "RETURN" and "CONTROL"), and reports the in-band markers "<END>" and
// "<STOP>". The programs' readers differ in small ways; each difference is an option of
// LineReaderOptions, and each program's folder keeps the options it reads with.
//
//   UnitFile& file = open_unit_or_raise(units, 10, name, FileMode::ReadText);
//   LineReader reader(shown_on(console), file, options);
//   std::string line;
//   while (true) {
//       const LineStatus status = read_input_line(reader, line);
//       if (status == LineStatus::InputEnded) break;
//       ...                        // LineStatus::EndMarker / StopMarker as the file needs
//   }
//
// The line returned keeps the case of the file and its own length (cut to the line length);
// blanked parts are blanks, and trailing blanks carry no meaning. Keywords are found in an
// upper-case copy, after comments are removed, anywhere in the line; the colon of a REDIRECT
// line and the comment markers are looked for in the line itself.
//
// Failures: an auxiliary file that cannot be opened is refused (InputRefused) with the
// dialogue's message
//   (empty line) "   ERROR opening auxillary input file  " (empty line)
//   "   The file:  <name, 40 columns> does not exist." (empty line) " "
// for the program to show. A REDIRECT line inside an auxiliary file, an auxiliary file name
// longer than the program allows, or a line with text beyond the line length (other than an
// in-line comment blanked to the line's end) is refused with a reason alone; no more of such a line
// is read than the line length and the first character beyond it. A comment line, or the in-line
// comment behind the line length, is read over to its line end, up to TEXT_LINE_CEILING characters
// (a longer line is refused). A read error is the run-time error of the unit.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "textio/text_sink.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// What kind of line read_input_line returns.
enum class LineStatus {
    Ok,         // an ordinary line
    InputEnded, // the primary input has ended (or RETURN CONTROL on it): nothing more to read
    EndMarker,  // the line holds "<END>": the caller closes the block it reads
    StopMarker, // the line holds "<STOP>" (it wins over "<END>"): the caller stops reading
};

// A column limit meaning "the whole line".
inline constexpr std::size_t WHOLE_LINE = std::numeric_limits<std::size_t>::max();

// What the end-of-input line holds.
enum class EndLineForm {
    Eof,       // "EOF" in columns 1 to 3
    EofPadded, // "EOF" followed by blanks up to the line length
};

struct LineReaderOptions {
    std::size_t line_length = 2048; // longest line; text beyond it is refused
    // Comment-line marker, compared with the first characters of the line; the in-line
    // comment marker, looked for anywhere. Leading and trailing blanks of both are ignored;
    // an empty marker is never found.
    std::string comment_marker = "#";
    std::string inline_marker = "!";
    bool tabs_to_blanks = true;             // every tab of the line becomes a blank
    bool inline_marker_quote_aware = false; // the marker counts only outside quoted stretches
    std::size_t inline_search_columns = WHOLE_LINE;  // the marker must start in columns 1..this
    std::size_t inline_blank_to_column = WHOLE_LINE; // the line is blanked from the marker to
                                                     // this column (or its end)
    std::size_t upper_case_columns = WHOLE_LINE;     // keyword search covers columns 1..this
    bool redirection = true;                         // REDIRECT and RETURN CONTROL lines act
    std::size_t auxiliary_name_length = 2048;        // longest auxiliary file name
    std::size_t auxiliary_name_columns = WHOLE_LINE; // the name is taken up to this column
    bool skiplines = false;             // "SKIPLINES=n" on a REDIRECT line skips n lines
    bool blank_after_end_marker = true; // text after "<END>" is blanked
    EndLineForm end_line = EndLineForm::Eof;
    int auxiliary_unit = 99; // the unit an auxiliary file is opened on (for error messages)
};

// The reader's state, owned by the caller: the primary input (the caller's open file) and,
// while a redirection is in force, the auxiliary file. The auxiliary file is closed when it
// ends, at a RETURN CONTROL line, or when the reader goes.
struct LineReader {
    TextSink messages;           // where the SKIPLINES message goes
    UnitFile* primary = nullptr; // the caller's input; may be replaced between reads
    LineReaderOptions options;
    UnitTable auxiliary_units;     // holds the auxiliary file
    UnitFile* auxiliary = nullptr; // the auxiliary file while a redirection is in force
    std::string upper_copy;        // work buffer for the keyword search

    LineReader(TextSink messages_, UnitFile& primary_, LineReaderOptions options_)
        : messages(std::move(messages_)), primary(&primary_), options(std::move(options_)) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
};

// Whether the next line comes from an auxiliary file.
inline bool is_redirected(const LineReader& reader) {
    return reader.auxiliary != nullptr;
}

// The file the next line comes from: the auxiliary file while a redirection is in force,
// else the primary input. A caller that reads a block of lines by other means (a free-form
// read) reads them from here.
inline UnitFile& current_input(LineReader& reader) {
    return reader.auxiliary != nullptr ? *reader.auxiliary : *reader.primary;
}

// Reads the next line for the caller into `line` and says what kind of line it is. At
// LineStatus::InputEnded `line` holds the end-of-input line and nothing more is to be read.
LineStatus read_input_line(LineReader& reader, std::string& line);

} // namespace gw
