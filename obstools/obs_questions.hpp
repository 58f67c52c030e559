#pragma once
// The questions of the observation tools: an answer with its default, and the opening of a
// file the answer names.

#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// Writes an empty line and `question`, reads one answer of up to 128 characters and returns
// it without trailing blanks; an answer that is empty or begins with a blank gives
// `default_answer`.
std::string ask_with_default(Console& console, std::string_view question,
                             std::string_view default_answer);

// Opens the existing text file `name` on `unit`; a file that cannot be opened stops the program
// silently (one line on standard error naming the file).
UnitFile& open_existing_or_stop(UnitTable& table, int unit, std::string_view name);

} // namespace gw
