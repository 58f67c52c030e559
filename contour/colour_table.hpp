#pragma once
// confill's colour table: the colour of each zone, from a colour file or, without one, from the
// built-in table of 15 colours.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "formats/line_reader.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr int COLOR_TABLE_CAPACITY = 35;
inline constexpr int COLOR_FILE_UNIT = 64;
inline constexpr std::size_t COLOR_TEXT_LENGTH = 64;

struct ColorEntry {
    std::string name; // in capitals; kept, but written nowhere
    std::string text; // three components (3F5.2), " rgb", blank-padded to 64 characters
};

// Entries numbered from 1 at entries[0]; empty means no table (zones get shades of blue).
struct ColorTable {
    std::vector<ColorEntry> entries;
    int count() const { return static_cast<int>(entries.size()); }
};

// The 15 built-in colours, RED first and BLACK last.
ColorTable built_in_color_table();

// The colour one line of a colour file defines (name, colon or equals sign, three numbers, and
// 256RGB for components 0 to 255), or nothing when the line is not taken; then `why`, when
// given, says why (empty for a blank line).
std::optional<ColorEntry> parse_color_line(std::string_view line, std::string* why = nullptr);

// Asks " Enter file w/ color table ", reads the table from the file named by the answer (on
// unit 64), or takes the built-in table for a blank answer or a file that does not open.
// The file is read with the line-reader options `reader`. Returns the number of colours.
// A file that does not open, a line that defines no colour and a file that defines none are
// each said on the console's notes, with the line; the table is as the dialogue makes it.
int read_color_table(Console& console, UnitTable& units, const LineReaderOptions& reader,
                     ColorTable& table);

} // namespace gw
