/*
 * Turns console answers into file names and open files, and formats the heading for a file in the
 * listing. ask_until_open builds on file_answer, so an answer that is too short tries the fallback
 * name.
 */
#include "budobs/budobs_questions.hpp"

#include <cerrno>

#include "budobs/budobs_limits_and_units.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

std::string file_answer(Console& console, std::string_view question, std::string_view fallback) {
    std::string answer = ask(console, question, FILE_ANSWER_LENGTH);
    left_adjust(answer);
    std::string_view name = without_trailing_blanks(answer);
    // A single character counts as no answer, so a file with a one-letter name cannot be chosen
    // here.
    if (name.size() < 2) name = fallback;
    return std::string(name);
}

UnitFile& ask_until_open(Console& console, std::string_view question, std::string_view fallback,
                         UnitTable& units, int unit, std::string& name) {
    while (true) {
        name = file_answer(console, question, fallback);
        if (UnitFile* file = open_unit(units, unit, name, FileMode::ReadText)) return *file;
        // errno still holds the reason of the failed open, so no other call may come between the
        // two.
        ask_again_or_stop(console, name, errno);
    }
}

std::string file_heading(std::string_view title, std::string_view name) {
    static const Layout NAME = compile_layout("(A80)");
    std::string text = free_form_line({text_value(title)});
    format_values(NAME, std::initializer_list<FieldValue>{text_value(blank_padded(name, 80))},
                  text);
    return text + "\n";
}

} // namespace gw
