#include "formats/grid2d.hpp"

// The file is read through the input-line reader and each line's numbers are taken with the
// number-list parser.
//
// Failure messages (console, exit status 1), each with a line on standard error that names the
// file, the line and what is wrong:
//   " NCOL dimension in grid array was not specified"
//   " NROW dimension in grid array was not specified"
//   " Number of DX values was not = to 1 or NCOL."
//   " Number of DY values was not = to 1 or NROW."
// Refused with a message on standard error naming the file and the line (exit status 1): NCOL
// or NROW of 0 or less or beyond the program's capacity (the message quotes the count as the
// file writes it), a reference index beyond the grid, "MULT" with an empty list or a first
// graded width of 0; and, naming the file and the axis, widths or a reference point that carry
// an edge, a centre or the extent of the grid beyond the single-precision range.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// "FILE, line N" for the line just read (at the end of the file: "FILE").
std::string line_place(LineReader& reader, LineStatus status) {
    if (reader.primary == nullptr) return "grid file";
    if (status == LineStatus::InputEnded) return reader.primary->name;
    const UnitFile& file = current_input(reader);
    return file.name + ", line " + std::to_string(file.lines_read);
}

// r to the integer power n by repeated squaring, in single precision.
float integer_power(float r, int n) {
    float result = 1.0f;
    float base = r;
    for (unsigned e = static_cast<unsigned>(n); e != 0; e >>= 1) {
        if (e & 1u) result *= base;
        base *= base;
    }
    return result;
}

// The blank-delimited word of `line` whose last column (1-based) is `end_column`, with the
// separators of the number-list parser.
std::string word_ending_at(std::string_view line, int end_column) {
    auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '=';
    };
    std::size_t end = std::min(line.size(), static_cast<std::size_t>(std::max(end_column, 0)));
    std::size_t start = end;
    while (start > 0 && !separator(line[start - 1])) --start;
    return std::string(line.substr(start, end - start));
}

// The first of `values` that is not finite, or values.size().
std::size_t first_not_finite(const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i])) return i;
    return values.size();
}

void append_extent_line(std::string& out, char axis, float low, float high) {
    out += "  ";
    out += axis;
    out += "-min =";
    append_fixed_field(out, low, 14, 2);
    out += ",   ";
    out += axis;
    out += "-max =";
    append_fixed_field(out, high, 14, 2);
    out += '\n';
}

} // namespace

GridAxisNames grid_axis_names(char axis) {
    if (axis == 'Y') return {"NROW", "DY", "rows"};
    return {"NCOL", "DX", "columns"};
}

GridAxisLine parse_grid_axis_line(std::string_view line, bool upper_case) {
    std::string text(line);
    if (upper_case) to_upper_case(text);
    float numbers[3] = {0.0f, 0.0f, 0.0f};
    const NumbersInLine r = find_numbers_in_line(numbers, text);
    GridAxisLine axis;
    axis.count_given = r.missing < 3;
    axis.mult = text.find("MULT") != std::string::npos;
    if (axis.count_given) {
        axis.count = nearest_int(numbers[0]);
        float first[1] = {0.0f};
        axis.count_text = word_ending_at(line, find_numbers_in_line(first, text).end_column);
    }
    if (r.missing == 0) {
        axis.reference = numbers[1];
        axis.reference_index = nearest_int(numbers[2]);
        axis.reference_index_text = word_ending_at(line, r.end_column);
    }
    return axis;
}

std::vector<float> graded_widths(std::span<const float> list, int count) {
    const int k = static_cast<int>(list.size());
    const int n = count - k + 2; // graded columns k-1 .. count
    std::vector<float> widths(static_cast<std::size_t>(count));
    float listed = 0.0f;
    for (int i = 0; i < k - 2; ++i) {
        widths[i] = list[i];
        listed += list[i];
    }
    const float w0 = list[k - 2];
    const float q = (list[k - 1] - listed) / w0;
    float r = 1.0f;
    // A total that n cells of width w0 do not exceed leaves every graded cell at w0 (r = 1).
    if (!(q <= static_cast<float>(n))) {
        r = std::exp(std::log(q) / (2.0f * static_cast<float>(n)));
        float g = 0.0f;
        for (int corrections = 0; std::fabs(g - 1.0f) > 1.0e-6f && corrections < 50;
             ++corrections) {
            if (r == 1.0f) break; // the series sum below would be 0/0
            const float p = integer_power(r, n);
            g = std::pow(q / ((1.0f - p) / (1.0f - r)), 1.0f / static_cast<float>(n));
            r *= g;
        }
    }
    widths[k - 2] = w0;
    for (int m = 1; m < n; ++m) widths[k - 2 + m] = widths[k - 3 + m] * r;
    return widths;
}

bool widths_from_list(std::span<const float> list, int count, bool mult, std::vector<float>& widths,
                      char axis, std::string_view axis_place, std::string_view list_place) {
    const GridAxisNames names = grid_axis_names(axis);
    const int k = static_cast<int>(list.size());
    if (k == 1) {
        widths.assign(static_cast<std::size_t>(count), list[0]);
        return true;
    }
    if (k == count) {
        widths.assign(list.begin(), list.end());
        return true;
    }
    if (!mult) return false;
    if (k == 0)
        refuse_input(std::string(axis_place) + ": MULT stands on the " + names.count +
                     " line but the " + names.widths + " list holds no value");
    if (k > count) {
        widths.assign(list.begin(), list.begin() + count);
        return true;
    }
    if (list[k - 2] == 0.0f)
        refuse_input(std::string(list_place) + ": the first graded " + names.widths +
                     " value is 0: graded widths need a first width other than 0");
    widths = graded_widths(list, count);
    return true;
}

GridAxisLine checked_grid_axis_line(std::string_view line, char axis, bool upper_case, int capacity,
                                    std::string_view file) {
    const GridAxisNames names = grid_axis_names(axis);
    const GridAxisLine axis_line = parse_grid_axis_line(line, upper_case);
    if (!axis_line.count_given)
        refuse_with_message(std::string(" ") + names.count +
                            " dimension in grid array was not specified");
    // The messages quote the numbers as the file writes them: the integers are rounded, and
    // saturated beyond the integer range.
    const int count = axis_line.count;
    if (count <= 0)
        refuse_input(std::string(file) + ": " + names.count + " = " + axis_line.count_text +
                     ": the grid needs at least one of its " + names.things);
    if (count > capacity)
        refuse_input(std::string(file) + ": " + names.count + " = " + axis_line.count_text +
                     " is more than the " + std::to_string(capacity) + " " + names.things +
                     " this program can hold");
    if (axis_line.reference_index > count)
        refuse_input(std::string(file) + ": the reference index " + axis_line.reference_index_text +
                     " lies beyond " + names.count + " = " + std::to_string(count));
    return axis_line;
}

std::vector<float> read_grid_axis(LineReader& reader, char axis, const Grid2DOptions& options,
                                  GridAxisLine& axis_line) {
    const GridAxisNames names = grid_axis_names(axis);
    std::string line;
    const LineStatus axis_status = read_input_line(reader, line);
    const std::string axis_place = line_place(reader, axis_status);
    if (!parse_grid_axis_line(line, axis == 'Y').count_given) {
        refuse_with_message(
            std::string(" ") + names.count + " dimension in grid array was not specified",
            axis_place + ": " +
                (axis_status == LineStatus::InputEnded
                     ? std::string("the file ends before the ") + names.count + " line"
                     : std::string("no number on the ") + names.count + " line (" + names.count +
                           ", the number of " + names.things + ")"));
    }
    axis_line =
        checked_grid_axis_line(line, axis, axis == 'Y' || options.column_mult_any_case,
                               axis == 'Y' ? options.max_rows : options.max_columns, axis_place);
    const int count = axis_line.count;

    std::vector<float> list;
    std::vector<float> numbers(static_cast<std::size_t>(std::max(1, options.max_values_per_line)));
    std::string list_place = axis_place; // where the list ends
    while (true) {
        const LineStatus status = read_input_line(reader, line);
        const NumbersInLine r = find_numbers_in_line(numbers, line);
        const int found = r.found(numbers.size());
        if (found == 0) break;
        list_place = line_place(reader, status);
        list.insert(list.end(), numbers.begin(), numbers.begin() + found);
        if (status != LineStatus::Ok) break;
        if (r.words_passed > 0) break;
        if (static_cast<int>(list.size()) >= count) break;
    }
    std::vector<float> widths;
    if (!widths_from_list(list, count, axis_line.mult, widths, axis, axis_place, list_place)) {
        const std::string found =
            list.empty()
                ? std::string("no ") + names.widths + " value follows the " + names.count + " line"
                : std::string("the ") + names.widths + " list ending here holds " +
                      std::to_string(list.size()) + " values";
        refuse_with_message(std::string(" Number of ") + names.widths +
                                " values was not = to 1 or " + names.count + ".",
                            list_place + ": " + found + " for " + names.count + " = " +
                                std::to_string(count) + "; give 1 value, " + std::to_string(count) +
                                " values, or MULT on the " + names.count + " line for graded " +
                                names.things);
    }
    return widths;
}

void build_grid_edges(Grid2D& grid, float xref, int iref, float yref, int jref) {
    const std::size_t ncol = static_cast<std::size_t>(grid.NCOL);
    const std::size_t nrow = static_cast<std::size_t>(grid.NROW);
    grid.XEDGE.assign(ncol + 1, 0.0f);
    grid.XCEN.assign(ncol, 0.0f);
    for (std::size_t i = 0; i < ncol; ++i) grid.XEDGE[i + 1] = grid.XEDGE[i] + grid.DX[i];
    for (std::size_t i = 0; i < ncol; ++i)
        grid.XCEN[i] = 0.5f * (grid.XEDGE[i] + grid.XEDGE[i + 1]);
    grid.YEDGE.assign(nrow + 1, 0.0f);
    grid.YCEN.assign(nrow, 0.0f);
    for (std::size_t j = nrow; j-- > 0;) grid.YEDGE[j] = grid.YEDGE[j + 1] + grid.DY[j];
    for (std::size_t j = 0; j < nrow; ++j)
        grid.YCEN[j] = 0.5f * (grid.YEDGE[j] + grid.YEDGE[j + 1]);
    if (iref > 0 && iref <= grid.NCOL) {
        const float d = xref - grid.XCEN[static_cast<std::size_t>(iref - 1)];
        for (float& x : grid.XEDGE) x += d;
        for (float& x : grid.XCEN) x += d;
    }
    if (jref > 0 && jref <= grid.NROW) {
        const float d = yref - grid.YCEN[static_cast<std::size_t>(jref - 1)];
        for (float& y : grid.YEDGE) y += d;
        for (float& y : grid.YCEN) y += d;
    }
}

void check_grid_coordinates(const Grid2D& grid, std::string_view file) {
    const auto refuse = [&](const char* axis, const std::string& what) {
        refuse_input(std::string(file) + ": " + axis + ": " + what +
                     " is not a finite number; the widths and the reference point must keep "
                     "every edge, centre and the extent within the single-precision range");
    };
    const auto check = [&](const char* axis, const char* thing, const char* first_edge,
                           const char* later_edge, const std::vector<float>& edges,
                           const std::vector<float>& centres, float extent,
                           const char* extent_name) {
        const std::size_t e = first_not_finite(edges);
        if (e < edges.size())
            refuse(axis, std::string(e == 0 ? first_edge : later_edge) + " edge of " + thing + " " +
                             std::to_string(e == 0 ? 1 : e));
        const std::size_t c = first_not_finite(centres);
        if (c < centres.size())
            refuse(axis, std::string("the centre of ") + thing + " " + std::to_string(c + 1));
        if (!std::isfinite(extent)) refuse(axis, extent_name);
    };
    if (!grid.XEDGE.empty())
        check("X (columns)", "column", "the west", "the east", grid.XEDGE, grid.XCEN,
              grid.XEDGE.back() - grid.XEDGE.front(), "the extent X-max - X-min");
    if (!grid.YEDGE.empty())
        check("Y (rows)", "row", "the north", "the south", grid.YEDGE, grid.YCEN,
              grid.YEDGE.front() - grid.YEDGE.back(), "the extent Y-max - Y-min");
}

std::string grid_extent_text(const Grid2D& grid) {
    std::string text;
    append_extent_line(text, 'X', grid.XEDGE.front(), grid.XEDGE.back());
    append_extent_line(text, 'Y', grid.YEDGE.back(), grid.YEDGE.front());
    return text;
}

Grid2D read_grid2d_file(TextSink messages, UnitFile& file, const Grid2DOptions& options) {
    Grid2D grid;
    GridAxisLine columns;
    GridAxisLine rows;
    {
        LineReader reader(std::move(messages), file, options.reader);
        grid.DX = read_grid_axis(reader, 'X', options, columns);
        grid.NCOL = columns.count;
        grid.DY = read_grid_axis(reader, 'Y', options, rows);
        grid.NROW = rows.count;
    }
    build_grid_edges(grid, columns.reference, columns.reference_index, rows.reference,
                     rows.reference_index);
    check_grid_coordinates(grid, file.name);
    return grid;
}

} // namespace gw
