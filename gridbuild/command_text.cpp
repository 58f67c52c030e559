#include "gridbuild/command_text.hpp"

#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

std::string cut_at_double_blank(std::string_view text) {
    const std::size_t pair = text.find("  ");
    std::string cut(text.substr(0, pair));
    trim_trailing_blanks(cut);
    return cut;
}

std::optional<std::string> command_name(std::string_view command, std::string_view keyword) {
    const std::string upper = upper_case_copy(command.substr(0, COMMAND_KEYWORD_COLUMNS));
    const std::size_t at = upper.find(keyword);
    if (at == std::string::npos) return std::nullopt;
    // The name runs to the end of the command (not only to its column 256), so that a long
    // root keeps the suffix the driver put behind it.
    return cut_at_double_blank(command.substr(at + keyword.size()));
}

} // namespace gw
