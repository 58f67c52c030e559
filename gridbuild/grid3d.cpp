#include "gridbuild/grid3d.hpp"

#include <cerrno>
#include <ostream>

#include "gridbuild/command_text.hpp"
#include "gridbuild/gridbuild_settings.hpp"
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
        LineReader reader(console, *file, gridbuild_line_reader());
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
