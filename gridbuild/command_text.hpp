#pragma once
// The texts gridbuild's parts pass to each other: a keyword followed by a file name or a root
// name ("  GRIDFILE:EX.GR3.txt", "   VDRKROOT:EX").

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// The text up to its first pair of consecutive blanks, without trailing blanks (a text that
// begins with two blanks gives an empty text).
std::string cut_at_double_blank(std::string_view text);

// The name that follows `keyword` in `command`: the keyword is looked for in a capitalised copy
// of the first COMMAND_KEYWORD_COLUMNS characters; the name is the text after it as written,
// cut at its first pair of blanks. Nothing when the keyword is absent.
std::optional<std::string> command_name(std::string_view command, std::string_view keyword);

} // namespace gw
