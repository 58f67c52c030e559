#include "gridbuild/grid3d.hpp"

// Reading a 3-D grid file. After reading, the layers are checked for overlap and negative
// thickness, the extent report (X, Y and Z) is written twice on the console, and the echo file
// "TEMP_GridFile.txt" is written (through a temporary file).
//
// Failure messages (console, exit status 1), beside those of the grid description file. A grid
// file that does not open, and each list of a wrong count (the width lists included), add a
// line on standard error that names the file, the line where the list begins and what is
// wrong in words; the checks of the layers and of the extent do not:
//   "  The 3D-grid file: <name, 30 columns> does not exist." then
//       "  TERVIK_3D halted in subroutine GRID. "
//   count " values read for contacts from layer" k, then "  Error in Top of structure data ",
//       "  Error in Bottom of structure data " or "  Error in contacts of structure data "
//   count " values were read for thickness." then "  Error in thickness data "
//   count " values were read for elevation." then "  Error in aquifer elevation data ....."
//   "  The aquifer<tab>thickness < 0 in layer" k, or " Top of layer" k+1 " > the bottom of
//       layer" k, then "     Error in vertical discretization. "
//   " Grid file error: Xmax <  Xmin " (Ymax <  Ymin, Zmax <  Zmin)
// Refused with a message on standard error naming the file and the value (exit status 1): a
// grid beyond 300 columns, 415 rows or 24,600,000 cells; NCOL or NROW of 0 or less; reference
// indexes beyond the grid; "MULT" with an empty list; a layer line without a number; NLAY below
// 0, or 0 in the thickness/elevation form; a contact line in place of the top list of layer 1;
// an automatic count that finds no layer; elevations beyond the single-precision range.

#include <cerrno>
#include <ostream>

#include "gridbuild/command_text.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// One axis: the axis line ("MULT" in any case) and its width list.
std::vector<float> read_axis(GridLines& lines, ValueList& list, char axis, const std::string& file,
                             GridAxisLine& axis_line) {
    const GridAxisNames names = grid_axis_names(axis);
    std::string line;
    next_grid_line(lines, line);
    axis_line = checked_grid_axis_line(line, axis, true,
                                       axis == 'Y' ? GRID3D_MAX_ROWS : GRID3D_MAX_COLUMNS, file);
    const int count = axis_line.count;

    read_grid_file_list(lines, static_cast<std::size_t>(count), list);
    const std::span<const float> values(list.VALUES.data(), list.count);
    std::vector<float> widths;
    if (!widths_from_list(values, count, axis_line.mult, widths, axis, file, file))
        refuse_with_message(std::string(" Number of ") + names.widths +
                                " values was not = to 1 or " + names.count + ".",
                            list_place(list) + ": the " + names.widths + " list holds " +
                                std::to_string(values.size()) + " values: it needs 1 or " +
                                names.count + " = " + std::to_string(count) + " (or MULT)");
    return widths;
}

[[noreturn]] void stop_missing_grid_file(Console& console, const std::string& name, int error) {
    say_empty(console);
    console.out << "  The 3D-grid file: " << blank_padded(name, 30) << " does not exist.\n";
    say_empty(console);
    refuse_with_message("  TERVIK_3D halted in subroutine GRID. ",
                        name + ": the 3-D grid file " + cannot_open_reason(error));
}

} // namespace

Grid3D load_grid3d(Console& console, UnitTable& units, std::string_view command, ValueList& list,
                   VerticalExtent& extent) {
    const std::string name = command_name(command, "GRIDFILE:").value_or(std::string());
    UnitFile* file = open_unit(units, GRID_UNIT, name, FileMode::ReadText);
    if (file == nullptr) {
        const int error = errno;
        stop_missing_grid_file(console, name, error);
    }

    Grid3D grid;
    GridAxisLine columns;
    GridAxisLine rows;
    {
        LineReader reader(shown_on(console), *file, gridbuild_line_reader());
        GridLines lines(reader);
        grid.DX = read_axis(lines, list, 'X', name, columns);
        grid.NCOL = columns.count;
        grid.DY = read_axis(lines, list, 'Y', name, rows);
        grid.NROW = rows.count;
        read_layer_structure(console, lines, list, grid, name);
    }
    close_unit(units, GRID_UNIT);
    build_grid_edges(grid, columns.reference, columns.reference_index, rows.reference,
                     rows.reference_index);
    check_grid_coordinates(grid, name);

    extent = check_vertical(console, grid, name);
    return grid;
}

Grid3D read_grid3d(Console& console, UnitTable& units, std::string_view command, ValueList& list) {
    VerticalExtent extent;
    Grid3D grid = load_grid3d(console, units, command, list, extent);
    const std::string report = grid3d_report(grid, extent);
    console.out << report << report;
    check_extent(grid, extent, command_name(command, "GRIDFILE:").value_or(std::string()));
    write_text_file(units, ECHO_UNIT, std::string(GRID_ECHO_FILE),
                    [&](TextFileWriter& out) { write_grid3d_echo(out, grid); });
    return grid;
}

} // namespace gw
