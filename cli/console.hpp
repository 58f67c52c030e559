#pragma once
// The console dialogue: questions written free-form and answers read as whole lines.

#include <cstddef>
#include <iosfwd>
#include <ostream>
#include <string>
#include <string_view>

#include "textio/text_sink.hpp"

namespace gw {

struct Console {
    std::istream& in;
    std::ostream& out;
    // Where warnings go (standard error), one line each; nullptr drops them.
    std::ostream* notes = nullptr;
    // The program's name, which begins each warning line.
    std::string_view program = {};
    // Whether the answers are typed at a terminal. Only then is a question whose answer names
    // a file that cannot be opened asked again: answers read from a file or a pipe would each
    // be taken for the one before, so such a run stops instead (ask_again_or_stop).
    bool answers_typed = true;
};

// The process's standard input, output and error; the answers count as typed when standard
// input is a terminal.
Console standard_console(std::string_view program);

// Writes one warning line on the console's notes: "PROGRAM: warning: TEXT". A run that the
// program carries on as its dialogue says, but that ignored, replaced or defaulted something
// the user gave, says so here; a correct run writes none.
void warn(Console& console, std::string_view text);

// The file `name`, given in an answer, could not be opened; `error` is the system's error
// number. With typed answers this returns and the caller asks its question again; otherwise
// the run stops (exit status 1) with "NAME: cannot be opened (REASON)" on standard error.
//
//   while (!(file = open_unit(units, 10, name = ask(console, QUESTION), FileMode::ReadText)))
//       ask_again_or_stop(console, name, errno);
void ask_again_or_stop(Console& console, std::string_view name, int error);

// The reason text used by ask_again_or_stop: "cannot be opened (No such file or directory)".
std::string cannot_open_reason(int error);

// Writes `text` as one free-form line: a blank, the text, a line end.
void say(Console& console, std::string_view text);

// Writes an empty free-form line.
void say_empty(Console& console);

// Reads one whole answer line (line end and a carriage return before it removed), keeping its
// first `max_chars` characters; the rest of the line is read over. An answer of more than
// TEXT_LINE_CEILING characters (textio/unit_table.hpp) is refused (exit status 1). End of
// standard input is a run-time end-of-file error.
std::string read_answer(Console& console, std::size_t max_chars = 128);

// A sink that writes to the console's output.
inline TextSink shown_on(Console& console) {
    return [&console](std::string_view text) { console.out << text; };
}

// say(question) then read_answer().
std::string ask(Console& console, std::string_view question, std::size_t max_chars = 128);

} // namespace gw
