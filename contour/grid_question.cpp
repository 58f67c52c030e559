/*
 * Asks for the grid file until one opens, then reads it, frees its unit and reports the extent.
 */
#include "contour/grid_question.hpp"

#include <cerrno>
#include <string>

#include "textio/text_helpers.hpp"

namespace gw {

Grid2D ask_for_grid2d(Console& console, UnitTable& units, const Grid2DOptions& options) {
    UnitFile* file = nullptr;
    while (file == nullptr) {
        std::string name = ask(console, GRID2D_QUESTION, 1024);
        if (name.empty() || name[0] == ' ') {
            name = options.default_file;
        } else {
            trim_trailing_blanks(name);
        }
        file = open_unit(units, options.unit, name, FileMode::ReadText);
        // Passes errno on directly, before another call can overwrite it; if this returns, file is
        // still null and the loop asks again.
        if (file == nullptr) ask_again_or_stop(console, name, errno);
    }
    // A refused grid stops the run here, before any extent is written.
    const Grid2D grid = read_grid2d_file(shown_on(console), *file, options);
    close_unit(units, options.unit);
    say_empty(console);
    console.out << grid_extent_text(grid);
    say_empty(console);
    return grid;
}

} // namespace gw
