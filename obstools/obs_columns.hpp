#pragma once
// The value columns of an observation line, learned from the first instruction line of a PEST
// instruction file, and the two layouts built from them: one that reads the value from columns
// c1 to c2 and one that writes a new value into columns c1 + 1 to c2.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "system/errors.hpp"
#include "textio/layout.hpp"

namespace gw {

// Observation lines are held as texts of this many columns (cut or padded with blanks).
inline constexpr std::size_t OBS_LINE_LENGTH = 128;
// The most observation lines a tool holds.
inline constexpr std::size_t MAX_OBS_LINES = 90000;

struct ObsColumns {
    int c1 = 0;                    // first column of the value field
    int c2 = 0;                    // last column of the value field
    std::string read_layout_text;  // e.g. (020x,F020.0)
    std::string write_layout_text; // e.g. (G019.9)
    Layout read_layout;            // compiled once
    Layout write_layout;           // compiled once; empty when the field has no room (c1 = c2)
};

// Whether a tool writes values into the columns (obsshift, obstrim) or only reads them
// (obsdiff). A tool that writes needs at least one column after c1.
enum class ColumnUse { ReadOnly, ReadWrite };

// Asks for the instruction file (an empty line, then `question`; a blank first character of
// the answer takes `default_name`), opens it on `unit` and takes the columns from its line 2.
// A file that cannot be opened or has fewer than two lines stops the program silently; an
// instruction line whose column range makes no sense is refused.
ObsColumns read_obs_columns(Console& console, std::string_view question,
                            std::string_view default_name, ColumnUse use, int unit = 10);

// The columns of the instruction line `line`: c1 between the first "]" and the first ":",
// c2 in the three columns after that ":". `place` names the instruction file for errors.
ObsColumns obs_columns_from_instruction(std::string_view line, ColumnUse use, const IoPlace& place);

} // namespace gw
