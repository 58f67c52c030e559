#pragma once
// The 3-D grid file: the column and row sections of the grid description file, then the layer
// structure (the top and bottom of every cell) in one of three forms, chosen by the words of
// the layer line "NLAY= n ...":
//   - "TOP" and "BOT" on it: per layer a top list and a bottom list; a line holding CONTACT
//     (or TOP and BOTTOM) in place of a top list joins the layer to the bottom of the one above;
//   - "CONTACT" on it: NLAY + 1 surfaces, the top of layer 1 first;
//   - otherwise: a thickness list (1, NLAY or every cell) and an elevation list (the top of
//     layer 1: 1 or NCELL values; or the centres: NLAY or every cell).
// A list gives one value for every cell, or a value per cell in cell order (see
// grid_file_lists.hpp). NLAY = 0 counts the layers (top/bottom form, at most 300) or the surfaces
// (contact form, at most 300) from the data. A file that ends after the row list has one layer from
// -0.5 to 0.5.
//
//   # example model
//   NCOL= 4
//   DX= 100.0
//   NROW= 3
//   DY= 50.0
//   NLAY= 2  TOP BOT
//   100.0
//   BOTTOM
//   80.0
//   TOP
//   CONTACT
//   50.0
//   END
//
// read_grid3d reads such a file, checks its layers, reports its extent on the console and
// writes the echo file; a fault is refused (InputRefused) with the messages listed in
// grid3d.cpp.
//
//   ValueList list;
//   const Grid3D grid = read_grid3d(console, units, "GRIDFILE: model.GR3.txt", list);

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "formats/grid2d.hpp"
#include "gridbuild/grid_file_lists.hpp"
#include "gridbuild/staged_file.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// The grid of Grid2D with its layers. The cell arrays hold layer 1 (the top layer) first, then
// row 1 first, then column 1 first: cell (c, r, k), counted from 1, is element
// (k-1) x NCELL + (r-1) x NCOL + (c-1).
struct Grid3D : Grid2D {
    int NLAY = 0;
    std::vector<float> ZTOP; // top of each cell
    std::vector<float> ZBOT; // bottom of each cell
    std::vector<float> ZTHK; // ZTOP - ZBOT
    std::vector<float> ZCEN; // (ZTOP + ZBOT) / 2
};

inline std::size_t cell_count(const Grid3D& grid) {
    return static_cast<std::size_t>(grid.NCOL) * static_cast<std::size_t>(grid.NROW);
}

// The lowest bottom and the highest top of the model.
struct VerticalExtent {
    float ZMIN = 1.0e23f;
    float ZMAX = -1.0e23f;
};

// Reads the grid file named in `command` ("GRIDFILE:" followed by the name) on GRID_UNIT,
// checks it, reports its extent and writes the echo file. `list` is the value-list buffer.
Grid3D read_grid3d(Console& console, UnitTable& units, std::string_view command, ValueList& list);

// ---- The pieces --------------------------------------------------------------------------

// read_grid3d without the report and the echo file: reads the file, builds the edges and
// checks the layers; `extent` receives the vertical extent.
Grid3D load_grid3d(Console& console, UnitTable& units, std::string_view command, ValueList& list,
                   VerticalExtent& extent);

// Reads the layer line and the layer data, and fills ZTOP, ZBOT, ZTHK and ZCEN. `file` names
// the grid file in refusals.
void read_layer_structure(Console& console, GridLines& lines, ValueList& list, Grid3D& grid,
                          const std::string& file);

// The overlap check: stops at the first cell, in cell order, whose column of layers holds a
// fault (the last fault of that column decides the message). Returns the vertical extent.
// `file` names the grid file on standard error.
VerticalExtent check_vertical(Console& console, const Grid3D& grid, std::string_view file = {});

// The five report lines (an empty line, X, Y and Z lines, an empty line).
std::string grid3d_report(const Grid3D& grid, const VerticalExtent& extent);

// The checks of a reversed extent, after the report.
void check_extent(const Grid3D& grid, const VerticalExtent& extent, std::string_view file = {});

// Writes the echo file's text.
void write_grid3d_echo(TextFileWriter& out, const Grid3D& grid);

} // namespace gw
