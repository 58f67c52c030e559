/*
 * Carries the question-and-answer dialogue over a Console's streams, with warnings kept apart on
 * its notes stream. Answers are taken character by character from the stream buffer, so
 * read_answer sets the end-of-file state itself. When a named file does not open, the Console's
 * answers_typed flag decides between returning to the caller and stopping the run.
 */
#include "cli/console.hpp"

#include <cstdio>
#include <iostream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "system/errors.hpp"
#include "system/platform.hpp"
#include "textio/unit_table.hpp"

namespace gw {

Console standard_console(std::string_view program) {
    Console console{std::cin, std::cout};
    console.notes = &std::cerr;
    console.program = program;
    console.answers_typed = is_terminal(stdin);
    return console;
}

void warn(Console& console, std::string_view text) {
    if (console.notes == nullptr) return;
    // Pushes out pending dialogue first, so that on a shared terminal the warning follows the text
    // it belongs to.
    console.out.flush();
    if (!console.program.empty()) *console.notes << console.program << ": ";
    *console.notes << "warning: " << text << '\n';
    console.notes->flush();
}

std::string cannot_open_reason(int error) {
    std::string reason = "cannot be opened";
    if (error != 0) reason += " (" + system_error_text(error) + ")";
    return reason;
}

void ask_again_or_stop(Console& console, std::string_view name, int error) {
    if (console.answers_typed) return;
    const std::string shown =
        name.empty() ? std::string("the file named by an empty answer") : std::string(name);
    refuse_file(shown, cannot_open_reason(error));
}

void say(Console& console, std::string_view text) {
    console.out << ' ' << text << '\n';
}

void say_empty(Console& console) {
    console.out << '\n';
}

std::string read_answer(Console& console, std::size_t max_chars) {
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
        // A carriage return is dropped only just before a line end or the end of input; elsewhere
        // it stays in the answer.
        if (c == '\r') {
            const traits::int_type after = input.sgetc();
            if (after == END) break;
            if (after == '\n') {
                input.sbumpc();
                break;
            }
        }
        // Counts the characters beyond max_chars too, so input without a line end cannot keep this
        // loop running forever.
        if (++count > TEXT_LINE_CEILING) {
            refuse_input(std::string(CONSOLE_PLACE.file) + ": an answer longer than " +
                         std::to_string(TEXT_LINE_CEILING) +
                         " characters, the longest line that is read");
        }
        if (line.size() < max_chars) line.push_back(traits::to_char_type(c));
    }
    // A last line without a line end is still an answer; the next call then finds no character and
    // raises the error.
    if (c == END) console.in.setstate(std::ios::eofbit);
    return line;
}

std::string ask(Console& console, std::string_view question, std::size_t max_chars) {
    say(console, question);
    return read_answer(console, max_chars);
}

} // namespace gw
