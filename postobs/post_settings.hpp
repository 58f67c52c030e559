#pragma once
// postobs' posting settings and the posting-instructions file that sets them.
//
// The file is read through the input-line reader in postobs' form, its lines in this order:
//   period lines     one end time per line (a date month/day/year is read as its day number);
//                    the list ends at the first line without a number (used up) or at an end
//   suffix line      the 32 characters after the first colon
//   kind line        the 4 characters directly after the first colon (MEAS, SIMU, WEIG,
//                    PILO; anything else posts the residual)
//   selection line   group key or pilot layer, LOG, NONAME and the scale (the first number
//                    from the fifth column after the colon, or after a longer group key,
//                    with no other word before it)
//   style line       "STYLE:" and the marker style (without it the style stays CIRCLE),
//                    SIGFIG, TEEN; text height, places, marker size and threshold
//   marker weight    the second of its first two numbers
//   offsets          text x and y offsets
// When the file ends, or a line lacks a number it needs, the remaining settings keep their
// defaults and the rest of the file is not read. A line without a colon is taken from its
// first column where the colon would be.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "formats/line_reader.hpp"

namespace gw {

// The line-reader options postobs reads its posting instructions with: lines of 256 columns,
// tabs kept, no redirection.
LineReaderOptions postobs_line_reader();

inline constexpr std::size_t POST_MAX_PERIODS = 15000;
inline constexpr std::size_t POST_LINE_LENGTH = 256;
inline constexpr float POST_ALL_TIMES_END = 1.0e23f; // the one period without instructions

struct PostSettings {
    std::vector<float> period_ends{POST_ALL_TIMES_END};
    std::string suffix = std::string(32, ' ');    // 32 characters
    std::string kind = std::string(4, ' ');       // 4 characters
    std::string group_key = std::string(10, ' '); // 10 characters
    int group_key_length = 0;                     // characters before its first blank
    int pilot_layer = 0;
    bool pilot_mode = false;
    bool log = false;
    bool names = false;
    float scale = 1.0f;
    std::string style = "CIRCLE"; // up to 32 characters
    bool significant = false;
    bool teen = false;
    float text_height = 0.05f;
    int places = 1;
    float marker_size = 5.0f;
    float threshold = 1.0e31f;
    bool threshold_given = false; // only a threshold given on the style line applies
    float marker_weight = -1.0f;
    float x_offset = 0.0f;
    float y_offset = 4.0f;
};

// The first word of the suffix (the characters before its first blank).
std::string suffix_word(const PostSettings& settings);

// Replaces a date written month/day/year or month-day-year on a period line by its day number
// in layout F9.0,1X (so "1/15/2000" becomes "   36540. "). A line without a date, or whose
// date part does not hold three numbers, is left as it is. The line is blank-padded to 256
// columns first.
void replace_date_with_day_number(std::string& line);

// Reads the posting instructions from the reader into `settings` (which start as the
// defaults), writing the console reports: the number of periods, the suffix, and the text
// height, places, marker size and threshold. The period list starts empty. More period lines
// than POST_MAX_PERIODS are refused with a stop. A setting line that lacks a number it needs
// is said with its line in a warning (the settings from there on keep their defaults).
void read_posting_instructions(LineReader& reader, Console& console, PostSettings& settings);

} // namespace gw
