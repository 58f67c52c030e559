#pragma once
// budobs' file questions and the heading its listing file gives each file it reads.

#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// Asks `question`; the answer left-adjusted, without trailing blanks, or `fallback` when it
// has fewer than 2 characters.
std::string file_answer(Console& console, std::string_view question, std::string_view fallback);

// Asks file_answer() until the file opens on `unit` of `units` (no message in between);
// `name` receives the name that opened. When the answers are not typed at a terminal a file
// that does not open stops the run instead, naming it (ask_again_or_stop): the next answer
// would otherwise be taken for its name.
UnitFile& ask_until_open(Console& console, std::string_view question, std::string_view fallback,
                         UnitTable& units, int unit, std::string& name);

// The listing lines that introduce a file: the free-form line `title`, the name with layout
// A80, an empty line.
std::string file_heading(std::string_view title, std::string_view name);

} // namespace gw
