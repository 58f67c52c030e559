#pragma once
// The console dialogue: questions written free-form and answers read as whole lines.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace gw {

struct Console {
    std::istream& in;
    std::ostream& out;
};

// The process's standard input and output.
Console standard_console();

// Writes `text` as one free-form line: a blank, the text, a line end.
void say(Console& console, std::string_view text);

// Writes an empty free-form line.
void say_empty(Console& console);

// Reads one whole answer line (line end and a carriage return before it removed), keeping its
// first `max_chars` characters; the rest of the line is read over. An answer of more than
// TEXT_LINE_CEILING characters (common/unit_table.hpp) is refused (exit status 1). End of
// standard input is a run-time end-of-file error.
std::string read_answer(Console& console, std::size_t max_chars = 128);

// say(question) then read_answer().
std::string ask(Console& console, std::string_view question, std::size_t max_chars = 128);

} // namespace gw
