#pragma once
// The map parameters of a contour run: the window of the grid to be mapped, the retained
// maximum, the listed contour levels and the drawing options, with their defaults and their
// reading from the parameter file contour.def in the working directory.
//
// contour.def is made of sections. A section starts at a line whose first non-blank character
// is "["; its name (between "[" and "]") matches a data type when it equals the data type's
// first characters (capitals, 8 at most), a "?" matching any character; "[]" matches every
// data type. Key lines (an "=" at column 2 or later) follow the header; the first other line
// ends the section and is used up. Key lines of an empty-named section are always applied;
// reading stops after the first matching named section. A value holding "?" after its first
// character is asked for on the console.
//
// What the reading passes over or cuts (an unknown key, a word among numbers, a level list
// beyond its capacity, a section header used up as the end of the section above it) is said on
// the console's notes with the file's line; a level interval of 0 or below is refused.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "contour/contour_program.hpp"
#include "contour/map_window.hpp"
#include "formats/grid2d.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr std::string_view DEFAULT_ALTERNATE_LABELS = "======????????????????????";

struct MapParameters {
    // Map corners: south-west x, y and north-east x, y.
    std::array<float, 4> corners{};
    float zret = 0.0f;         // values at or above it are not data
    std::vector<float> levels; // listed level values (the CO key)
    int nlevs = 0;             // level code: count, +100 for an interval, negative for percentages
    std::string alternate_labels{DEFAULT_ALTERNATE_LABELS};
    float cilog = -1.0f;       // conarc: log threshold; the log option is on when it is above 0
    int fill_pattern = 1;      // confill: 1 SOLID, 2 DASH, 3 DOT, 4 CANDY
    int zone_mode = 1;         // confill: 0 integer zones, otherwise ranges between levels
    float line_weight = 0.05f; // confill: outline weight in points
    MapWindow window;
};

// The defaults: corners at the grid extent, the program's retained maximum, no levels.
MapParameters default_map_parameters(const ContourProgram& program, const Grid2D& grid);

// Reads contour.def (when it exists) in the section(s) for `data_type`, asking on the console
// where the file asks, and sets the window from the corners.
void read_map_parameters(Console& console, UnitTable& units, const ContourProgram& program,
                         const Grid2D& grid, std::string_view data_type, MapParameters& params);

// Gives the next line of contour.def in `line`; false at the end of the file.
using ParameterLineSource = std::function<bool(std::string& line)>;

// The same from a source of lines (the file's lines in order).
void read_map_parameter_lines(Console& console, const ContourProgram& program,
                              const ParameterLineSource& next_line, std::string_view data_type,
                              MapParameters& params);

// The same from lines held in memory.
void read_map_parameter_lines(Console& console, const ContourProgram& program,
                              const std::vector<std::string>& lines, std::string_view data_type,
                              MapParameters& params);

// Whether a section name (already in capitals) matches the data type.
bool section_name_matches(std::string_view name, std::string_view data_type);

// Applies one key's value (the key's two-letter code in capitals). Unknown codes are ignored.
// `place` names where the value stands ("contour.def, line 4") in a refusal (exit status 1):
// a level interval of 0 or below, a negative RE, too many alternate labels. What the value
// holds that is passed over or cut is added to `warnings`, when given, one line each behind
// the place.
void apply_map_parameter(const ContourProgram& program, std::string_view code,
                         std::string_view value, MapParameters& params,
                         std::string_view place = "contour.def",
                         std::vector<std::string>* warnings = nullptr);

// The window from the corners: one column beyond each x corner, rows between the y corners.
MapWindow window_from_corners(const Grid2D& grid, const std::array<float, 4>& corners);

} // namespace gw
