/*
 * Puts a question with its default answer to the user and opens the files so named, turning a
 * failed open into a stop.
 */
#include "obstools/obs_questions.hpp"

#include <cerrno>
#include <string>

#include "obstools/obs_columns.hpp"
#include "system/errors.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

std::string ask_with_default(Console& console, std::string_view question,
                             std::string_view default_answer) {
    say_empty(console);
    std::string answer = ask(console, question, OBS_LINE_LENGTH);
    // Tested before the trim, so an answer such as " my.txt" takes the default as well.
    if (answer.empty() || answer.front() == ' ') return std::string(default_answer);
    trim_trailing_blanks(answer);
    return answer;
}

UnitFile& open_existing_or_stop(UnitTable& table, int unit, std::string_view name) {
    UnitFile* file = open_unit(table, unit, name, FileMode::ReadText);
    if (file == nullptr) refuse_file(name, cannot_open_reason(errno));
    return *file;
}

} // namespace gw
