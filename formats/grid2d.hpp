#pragma once
// The grid description file: the columns and rows of a block-centred rectilinear grid and
// where it lies in map coordinates.
//
//   # model grid
//   NCOL= 120  XREF= 5000.0  IREF= 1      column line: NCOL [XREF IREF], "MULT" for grading
//   DX= 250.0                             width list (one value, NCOL values, or graded)
//   NROW= 80                              row line: NROW [YREF JREF]
//   DY= 250.0                             height list
//
// A width list runs over lines until it holds NCOL values, a line without a number, a line
// with a word that is not a number (that line's numbers still count), or a line with a marker
// or the end of the file. Graded widths ("MULT" and 2 <= k < NCOL values): the first k-2
// values are widths as listed, value k-1 is the first graded width w0 and value k the total
// length; the remaining columns grow by a common ratio to fill that length.
//
// A fault is refused (InputRefused) with the messages listed in grid2d.cpp.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_reader.hpp"
#include "textio/text_sink.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// Edges and centres in map coordinates, single precision; vectors are 0-based, so XEDGE[0] is
// the west edge of column 1 and YEDGE[NROW] the south edge of row NROW.
struct Grid2D {
    int NCOL = 0;
    int NROW = 0;
    std::vector<float> DX;    // NCOL widths, west to east
    std::vector<float> DY;    // NROW heights, row 1 (north) first
    std::vector<float> XEDGE; // NCOL + 1, increasing
    std::vector<float> XCEN;  // NCOL
    std::vector<float> YEDGE; // NROW + 1, decreasing
    std::vector<float> YCEN;  // NROW
};

// What differs between the programs that read the file (each program's folder keeps its own).
struct Grid2DOptions {
    std::string default_file; // taken for an answer that is empty or begins with a blank
    int max_columns = 0;      // capacity
    int max_rows = 0;
    int max_values_per_line = 0;       // most numbers taken from one width line
    bool column_mult_any_case = false; // "mult" in small letters honoured on the column line
    LineReaderOptions reader;          // the program's input-line reader
    int unit = 10;                     // the unit the file is opened on
};

// Reads both sections of the grid file open on `file` through a line reader with the
// options' reader (its messages go to `messages`), and builds and checks the edges and
// centres; the caller opens and closes the file.
//
//   UnitFile& file = open_unit_or_raise(units, 10, name, FileMode::ReadText);
//   const Grid2D grid = read_grid2d_file(shown_on(console), file, options);
Grid2D read_grid2d_file(TextSink messages, UnitFile& file, const Grid2DOptions& options);

// The extent lines of a grid:
//   "  X-min =",F14.2,",   X-max =",F14.2 / "  Y-min =",F14.2,",   Y-max =",F14.2
std::string grid_extent_text(const Grid2D& grid);

// ---- The pieces, for readers of files with the same sections -----------------------------

// One axis line: the count, the reference coordinate and index (0 without a reference
// point), and whether "MULT" stands on it.
struct GridAxisLine {
    int count = 0;
    float reference = 0.0f;
    int reference_index = 0;
    bool mult = false;
    bool count_given = false; // a number stood on the line
    // The words that gave the count and the reference index, as the line writes them (the
    // integers above are rounded, and saturated beyond the integer range).
    std::string count_text;
    std::string reference_index_text;
};
// Parses an axis line. With `upper_case` the line is converted to capitals first (the row
// line), so "MULT" is found in any case.
GridAxisLine parse_grid_axis_line(std::string_view line, bool upper_case);

// The words of an axis in messages: NCOL, DX and columns for 'X'; NROW, DY and rows for 'Y'.
struct GridAxisNames {
    const char* count;
    const char* widths;
    const char* things;
};
GridAxisNames grid_axis_names(char axis);

// Parses the axis line of `axis` and checks it: a line without a number stops with
// " NCOL dimension in grid array was not specified" (NROW for rows); a count of 0 or less or
// beyond `capacity`, and a reference index beyond the count, are refused naming `file`.
GridAxisLine checked_grid_axis_line(std::string_view line, char axis, bool upper_case, int capacity,
                                    std::string_view file);

// Reads one axis (axis line and width list) through `reader`. `axis` is 'X' (columns, NCOL,
// DX) or 'Y' (rows, NROW, DY); the widths are returned and the axis line in `axis_line`.
std::vector<float> read_grid_axis(LineReader& reader, char axis, const Grid2DOptions& options,
                                  GridAxisLine& axis_line);

// Turns a width list into `count` widths by the rules above; false when the list has the
// wrong count for the rules (the caller stops with its message). "MULT" with an empty list is
// refused naming `axis_place` (the axis line), a graded list with a first width of 0 naming
// `list_place` (where the list ends).
bool widths_from_list(std::span<const float> list, int count, bool mult, std::vector<float>& widths,
                      char axis, std::string_view axis_place, std::string_view list_place);

// The graded widths of a list of k values, 2 <= k < count.
std::vector<float> graded_widths(std::span<const float> list, int count);

// Edges and centres from DX and DY, then the reference shifts (an index of 0 or less: none).
void build_grid_edges(Grid2D& grid, float xref, int iref, float yref, int jref);

// Refuses, with a stop naming the axis and `file`, a grid whose edges, centres or extent
// (X-max - X-min, Y-max - Y-min) are not all finite.
void check_grid_coordinates(const Grid2D& grid, std::string_view file);

} // namespace gw
