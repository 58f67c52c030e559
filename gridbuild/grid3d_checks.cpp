// The checks of a read grid, its extent report and its echo file.
#include <algorithm>
#include <cstdint>
#include <ostream>

#include "gridbuild/grid3d.hpp"
#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"

namespace gw {

namespace {

// Compiled at the first call and kept, so the three axis lines of a report share one layout.
const Layout& report_line_layout() {
    static const Layout layout = compile_layout("(2X,A1,'-min =',F14.2,',',3X,A1,'-max =',F14.2)");
    return layout;
}

// The axis letter goes in twice, before "-min" and before "-max". The two values are printed in
// the order given and not sorted, so a reversed grid shows its maximum below its minimum.
void append_extent(std::string& out, std::string_view axis, float low, float high) {
    format_values(report_line_layout(),
                  std::initializer_list<FieldValue>{text_value(axis), single_value(low),
                                                    text_value(axis), single_value(high)},
                  out);
}

} // namespace

// Gathers the extent and the faults in one pass over the layers and returns only if no column
// holds a fault. With no layers the extent keeps its starting values, ZMAX below ZMIN, which
// check_extent refuses.
VerticalExtent check_vertical(Console& console, const Grid3D& grid, std::string_view file) {
    const std::size_t ncell = cell_count(grid);
    const int nlay = grid.NLAY;
    VerticalExtent extent;
    // The fault of each column of cells, found layer by layer: k when the bottom of layer k lies
    // above its top, -k when the top of layer k + 1 lies above the bottom of layer k; later
    // faults replace earlier ones, as walking down the column would.
    std::vector<std::int32_t> fault(ncell, 0);
    for (int k = 1; k <= nlay; ++k) {
        const float* top = grid.ZTOP.data() + static_cast<std::size_t>(k - 1) * ncell;
        const float* bot = grid.ZBOT.data() + static_cast<std::size_t>(k - 1) * ncell;
        // The last layer has nothing below it to be compared with, so the pointer is null there.
        const float* next_top = k < nlay ? top + ncell : nullptr;
        for (std::size_t i = 0; i < ncell; ++i) {
            extent.ZMAX = std::max(extent.ZMAX, top[i]);
            extent.ZMIN = std::min(extent.ZMIN, bot[i]);
            // Both tests are strict: a layer of no thickness and layers that touch pass, and so
            // does a gap between two layers. Their order matters when both hold: top 100, bottom
            // 110 and next top 120 give first 1, then -1, so the overlap is reported.
            if (bot[i] > top[i]) fault[i] = k;
            if (next_top != nullptr && next_top[i] > bot[i]) fault[i] = -k;
        }
    }
    // The search runs in cell order, not layer order: a fault in layer 3 of the first cell is
    // reported ahead of one in layer 1 of the second.
    const auto first =
        std::find_if(fault.begin(), fault.end(), [](std::int32_t e) { return e != 0; });
    if (first == fault.end()) return extent;
    const std::int32_t e = *first;
    const std::size_t cell = static_cast<std::size_t>(first - fault.begin());
    // The element number counts from 0 and runs along the rows: with 4 columns, cell 6 is row 6 /
    // 4 + 1 = 2, column 6 % 4 + 1 = 3.
    const std::string where = "at row " + std::to_string(cell / grid.NCOL + 1) + ", column " +
                              std::to_string(cell % grid.NCOL + 1);
    // A negative e names two layers: e = -2 gives the top of layer 1 - e = 3 and the bottom of
    // layer -e = 2.
    const std::string fault_text =
        e > 0 ? "the bottom of layer " + std::to_string(e) + " lies above its top " + where
              : "the top of layer " + std::to_string(1 - e) + " lies above the bottom of layer " +
                    std::to_string(-e) + " " + where;
    console.out << free_form_line({});
    if (e > 0) {
        console.out << free_form_line(
            {text_value("  The aquifer\tthickness < 0 in layer"), int_value(e)});
    } else {
        console.out << free_form_line({text_value(" Top of layer"), int_value(1 - e),
                                       text_value(" > the bottom of layer"), int_value(-e)});
    }
    console.out << free_form_line({});
    refuse_with_message("     Error in vertical discretization. ",
                        std::string(file.empty() ? "the 3-D grid file" : file) + ": " + fault_text);
}

// The edge lists must be built beforehand, as front and back need at least one element.
std::string grid3d_report(const Grid3D& grid, const VerticalExtent& extent) {
    std::string out = free_form_line({});
    append_extent(out, "X", grid.XEDGE.front(), grid.XEDGE.back());
    // YEDGE starts at the north edge, so its last element is the low end of Y.
    append_extent(out, "Y", grid.YEDGE.back(), grid.YEDGE.front());
    append_extent(out, "Z", extent.ZMIN, extent.ZMAX);
    out += free_form_line({});
    return out;
}

// Stops at the first reversed axis, in the order X, Y, Z; an extent of zero passes.
void check_extent(const Grid3D& grid, const VerticalExtent& extent, std::string_view file) {
    const std::string name(file.empty() ? "the 3-D grid file" : file);
    if (grid.XEDGE.back() < grid.XEDGE.front())
        refuse_with_message(" Grid file error: Xmax <  Xmin ",
                            name + ": the grid's east edge lies west of its west edge");
    if (grid.YEDGE.front() < grid.YEDGE.back())
        refuse_with_message(" Grid file error: Ymax <  Ymin ",
                            name + ": the grid's north edge lies south of its south edge");
    if (extent.ZMAX < extent.ZMIN)
        refuse_with_message(" Grid file error: Zmax <  Zmin ",
                            name + ": the grid's top lies below its bottom");
}

void write_grid3d_echo(TextFileWriter& writer, const Grid3D& grid) {
    const Layout six = compile_layout("(6G14.6)");
    const Layout ones = compile_layout("(999I2)");
    // A repeat of 500 is more than the 300 columns a grid may have, so each grid row stays on one
    // line, where the axis lists break after six values.
    const Layout row_layout = compile_layout("(500G14.6)");
    const Layout dzm = compile_layout("('#DZM_',I2.2)");
    const Layout top = compile_layout("('#TOP_',I2.2)");
    const Layout bot = compile_layout("('#BOT_',I2.2)");
    const std::size_t ncol = static_cast<std::size_t>(grid.NCOL);
    const std::size_t ncell = cell_count(grid);

    std::string& out = writer.text;
    out += free_form_line({int_value(grid.NCOL)});
    format_singles(six, grid.DX, out);
    format_singles(six, grid.XCEN, out);
    format_singles(six, grid.XEDGE, out);
    out += free_form_line({int_value(grid.NROW)});
    format_singles(six, grid.DY, out);
    format_singles(six, grid.YCEN, out);
    format_singles(six, grid.YEDGE, out);
    out += free_form_line({text_value("  Reservoir Extent ................")});
    // The extent block marks every cell with 1, whatever the layers hold.
    const std::vector<std::int32_t> row_of_ones(ncol, 1);
    for (int r = 0; r < grid.NROW; ++r) format_integers(ones, row_of_ones, out);
    out += free_form_line({});
    out += free_form_line({text_value("     Echo 3d structure data sets  ")});
    out += free_form_line({});
    out += free_form_line({text_value("   Layer thickness  ")});

    // Appends the NROW rows of layer k, counted from 1. With 12 cells in a layer, layer 2 starts
    // at element 12.
    const auto rows_of_layer = [&](const std::vector<float>& cells, int k) {
        const float* layer = cells.data() + static_cast<std::size_t>(k - 1) * ncell;
        for (int r = 0; r < grid.NROW; ++r) {
            format_singles(row_layout,
                           std::span<const float>(layer + static_cast<std::size_t>(r) * ncol, ncol),
                           out);
            // Called after each row so that the text can go out in pieces: at 14 characters a
            // value, one data set of 24,600,000 cells comes to about 344 million characters.
            write_pending(writer);
        }
    };
    for (int k = 1; k <= grid.NLAY; ++k) {
        format_values(dzm, std::initializer_list<FieldValue>{int_value(k)}, out);
        rows_of_layer(grid.ZTHK, k);
    }
    out += free_form_line({});
    out += free_form_line({text_value("   Layer Tops and bottoms  ")});
    // Here top and bottom alternate layer by layer, while the thicknesses above form a block of
    // their own.
    for (int k = 1; k <= grid.NLAY; ++k) {
        format_values(top, std::initializer_list<FieldValue>{int_value(k)}, out);
        rows_of_layer(grid.ZTOP, k);
        format_values(bot, std::initializer_list<FieldValue>{int_value(k)}, out);
        rows_of_layer(grid.ZBOT, k);
    }
}

} // namespace gw
