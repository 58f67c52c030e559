/*
 * Writes the dialogue's lines and reads answers straight from the input's stream buffer, character
 * by character. Reading this way lets one loop handle both kinds of line end, the cut at
 * `max_chars` and the ceiling on a line's length, but the stream's state must then be set by hand.
 */
#include "common/console.hpp"

#include <iostream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "common/program_stop.hpp"
#include "common/unit_table.hpp"

namespace gw {

Console standard_console() {
    return Console{std::cin, std::cout};
}

void say(Console& console, std::string_view text) {
    console.out << ' ' << text << '\n';
}

void say_empty(Console& console) {
    console.out << '\n';
}

std::string read_answer(Console& console, std::size_t max_chars) {
    // The question may still be in the buffer; it has to be visible before the read waits for its
    // answer.
    console.out.flush();
    using traits = std::istream::traits_type;
    constexpr traits::int_type END = traits::eof();
    std::streambuf& input = *console.in.rdbuf();
    traits::int_type c = input.sbumpc();
    if (c == END) {
        console.in.setstate(std::ios::eofbit | std::ios::failbit);
        raise_io_error(IoErrorKind::EndOfFile, CONSOLE_PLACE);
    }
    std::string line;
    std::size_t count = 0;
    for (; c != END && c != '\n'; c = input.sbumpc()) {
        if (c == '\r') {
            // A carriage return is dropped before a line feed or at the end of input; elsewhere it
            // is kept as part of the answer.
            const traits::int_type after = input.sgetc();
            if (after == END) break;
            if (after == '\n') {
                input.sbumpc();
                break;
            }
        }
        // Counts dropped characters too, so input without a line end cannot keep the loop running
        // for ever.
        if (++count > TEXT_LINE_CEILING) {
            stop_refused(std::string(CONSOLE_PLACE.file) + ": an answer longer than " +
                         std::to_string(TEXT_LINE_CEILING) +
                         " characters, the longest line that is read");
        }
        if (line.size() < max_chars) line.push_back(traits::to_char_type(c));
    }
    // A last line without a line end is still a valid answer; the next read raises the end-of-file
    // error.
    if (c == END) console.in.setstate(std::ios::eofbit);
    return line;
}

std::string ask(Console& console, std::string_view question, std::size_t max_chars) {
    say(console, question);
    return read_answer(console, max_chars);
}

} // namespace gw
