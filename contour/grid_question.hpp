#pragma once
// The question for the grid description file, as confill and conarc ask it: the answer names
// the file (an empty answer, or one beginning with a blank, the program's default); the file
// is read, closed and its extent reported on the console.
//
//   const Grid2D grid = ask_for_grid2d(console, units, program.grid);

#include <string_view>

#include "cli/console.hpp"
#include "formats/grid2d.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr std::string_view GRID2D_QUESTION =
    "  Enter name of file with 2D grid info ..........";

// Asks for the file (again, without a message, until a file opens; with answers that are not
// typed a file that does not open stops the run, see ask_again_or_stop), reads it on
// options.unit, closes it and writes the extent report between two empty lines.
Grid2D ask_for_grid2d(Console& console, UnitTable& units, const Grid2DOptions& options);

} // namespace gw
