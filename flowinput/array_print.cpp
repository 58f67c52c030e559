/*
 * Turns arrays into listing text, from a print code to the written rows. The code picks an entry
 * of a layout table, which sets the column header and the shape of the rows. print_rows then takes
 * the finished head and calls back a formatter that appends a chunk of rows at a time. Integer
 * rows are placed character by character, while real rows go through layouts compiled once for the
 * run. The rows gather in files.print_text, so one printout on a FlowFiles must end before the
 * next begins.
 */
#include "flowinput/array_print.hpp"

#include <algorithm>
#include <vector>

#include "textio/field_format.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Rows are handed to the listing file when this much text has been formatted.
constexpr std::size_t PRINT_BLOCK_BYTES = 1 << 20;

// The text of a page header is a variable of this many characters.
constexpr std::size_t PAGE_TEXT_LENGTH = 16;

// One print code's row layout, with the numbers that place the column header over it. In integer
// code 8 a row starts with 5 characters and each value takes 5, so the first value ends in column
// 10. The header writes one blank and then counts 4 + 5 = 9, which puts the units digit in column
// 10 too. A change to `text` needs the matching change in these numbers.
struct PrintLayout {
    const char* text;
    int blanks_before; // of the header; -1: no header
    // Column numbers on one header line; 0 goes with the layout that has no header.
    int per_line;
    // Characters of one value with the blank before it; print_rows also gets its row size from
    // this, except for code 22.
    int chars;
};

// The integer rows are written by append_integer_row in the shape of INTEGER_ROWS; the layout
// texts say what that shape is, and a test holds the two together.
const PrintLayout INTEGER_LAYOUTS[9] = {
    {"(1X,I3,1X,60(1X,I1):/(5X,60(1X,I1)))", 4, 60, 2},
    {"(1X,I3,1X,40(1X,I2):/(5X,40(1X,I2)))", 4, 40, 3},
    {"(1X,I3,1X,30(1X,I3):/(5X,30(1X,I3)))", 4, 30, 4},
    {"(1X,I3,1X,25(1X,I4):/(5X,25(1X,I4)))", 4, 25, 5},
    {"(1X,I3,1X,20(1X,I5):/(5X,20(1X,I5)))", 4, 20, 6},
    {"(1X,I3,1X,10(1X,I11):/(5X,10(1X,I11)))", 4, 10, 12},
    {"(1X,I3,1X,25(1X,I2):/(5X,25(1X,I2)))", 4, 25, 3},
    {"(1X,I3,1X,15(1X,I4):/(5X,10(1X,I4)))", 4, 15, 5},
    {"(1X,I3,1X,10(1X,I6):/(5X,10(1X,I6)))", 4, 10, 7},
};

// Entry code - 1 belongs to print code `code`, so moving an entry changes what a code prints.
const PrintLayout REAL_LAYOUTS[22] = {
    {"(1X,I3,2X,1P,G10.3,10(1X,G10.3):/(5X,11(1X,G10.3)))", 0, 11, 11},
    {"(1X,I3,2X,1P,G13.6,8(1X,G13.6):/(5X,9(1X,G13.6)))", 0, 9, 14},
    {"(1X,I3,1X,15(1X,F7.1):/(5X,15(1X,F7.1)))", 3, 15, 8},
    {"(1X,I3,1X,15(1X,F7.2):/(5X,15(1X,F7.2)))", 3, 15, 8},
    {"(1X,I3,1X,15(1X,F7.3):/(5X,15(1X,F7.3)))", 3, 15, 8},
    {"(1X,I3,1X,15(1X,F7.4):/(5X,15(1X,F7.4)))", 3, 15, 8},
    {"(1X,I3,1X,20(1X,F5.0):/(5X,20(1X,F5.0)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.1):/(5X,20(1X,F5.1)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.2):/(5X,20(1X,F5.2)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.3):/(5X,20(1X,F5.3)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.4):/(5X,20(1X,F5.4)))", 3, 20, 6},
    {"(1X,I3,2X,1P,G11.4,9(1X,G11.4):/(5X,10(1X,G11.4)))", 0, 10, 12},
    {"(1X,I3,1X,10(1X,F6.0):/(5X,10(1X,F6.0)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.1):/(5X,10(1X,F6.1)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.2):/(5X,10(1X,F6.2)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.3):/(5X,10(1X,F6.3)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.4):/(5X,10(1X,F6.4)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.5):/(5X,10(1X,F6.5)))", 3, 10, 7},
    {"(1X,I3,2X,1P,G12.5,4(1X,G12.5):/(5X,5(1X,G12.5)))", 0, 5, 13},
    {"(1X,I3,2X,1P,G11.4,5(1X,G11.4):/(5X,6(1X,G11.4)))", 0, 6, 12},
    {"(1X,I3,2X,1P,G9.2,6(1X,G9.2):/(5X,7(1X,G9.2)))", 0, 7, 10},
    {"(500(A1,G14.7))", -1, 0, 0},
};

// The field width and values on a row's first line and on each continuation line of the
// integer layouts, in the order of INTEGER_LAYOUTS.
struct IntegerRowShape {
    // `width` is the w of Iw alone; append_integer_row adds the blank before each value.
    int width, first, next;
};
// Code 8 is {4, 15, 10}, the one shape whose two counts differ: 25 values fill a line of 15 and a
// line of 10.
const IntegerRowShape INTEGER_ROWS[9] = {{1, 60, 60}, {2, 40, 40}, {3, 30, 30},
                                         {4, 25, 25}, {5, 20, 20}, {11, 10, 10},
                                         {2, 25, 25}, {4, 15, 10}, {6, 10, 10}};

// One row of an integer layout 1X,I3,1X,first(1X,Iw):/(5X,next(1X,Iw)): the row number, the
// values of the first line and the continuation lines, each line ended, as the layout writes
// them.
void append_integer_row(std::string& out, std::int32_t row_number,
                        std::span<const std::int32_t> values, const IntegerRowShape& shape) {
    const std::size_t n = values.size();
    const std::size_t w = static_cast<std::size_t>(shape.width) + 1;
    const std::size_t first = std::min<std::size_t>(n, static_cast<std::size_t>(shape.first));
    const std::size_t rest = n - first;
    const std::size_t next = static_cast<std::size_t>(shape.next);
    // Rounded up: 11 values left at 10 a line give (11 + 9) / 10 = 2 lines, and none left gives 0.
    const std::size_t more_lines = (rest + next - 1) / next;
    // A line that ends before it is full ends with the blank of the field that had no value.
    const bool short_end = more_lines == 0 ? first < static_cast<std::size_t>(shape.first)
                                           : rest - (more_lines - 1) * next < next;
    // The exact length, so the string grows once: 5 for the row number, n fields, the blank of a
    // short end, the last newline, and 6 for the newline and 5 blanks that open each continuation
    // line. Code 8 with 25 values gives 5 + 125 + 0 + 1 + 6 = 137.
    const std::size_t length = 5 + n * w + (short_end ? 1 : 0) + 1 + more_lines * 6;
    const std::size_t start = out.size();
    // Filled with blanks first, so the steps below set only numbers and newlines and step over the
    // gaps.
    out.append(length, ' ');
    // Taken after the append, which may move the string's memory.
    char* p = out.data() + start;
    write_plain_integer(p + 1, row_number, 3);
    p += 5;
    std::size_t i = 0;
    const std::size_t width = static_cast<std::size_t>(shape.width);
    for (; i < first; ++i, p += w) write_plain_integer(p + 1, values[i], width);
    for (std::size_t line = 0; line < more_lines; ++line) {
        *p = '\n';
        // Past the newline and the 5 blanks of 5X, to the blank before the first field.
        p += 6;
        for (const std::size_t stop = std::min(n, i + next); i < stop; ++i, p += w)
            write_plain_integer(p + 1, values[i], width);
    }
    // p stands just past the last field, so a short end leaves one blank there before the newline.
    // A row without values ends the same way.
    p[short_end ? 1 : 0] = '\n';
}

// The compiled layouts, made once.
struct CompiledLayouts {
    // In the order of REAL_LAYOUTS, so it is indexed by code - 1 as well.
    std::vector<Layout> real;
    CompiledLayouts() {
        for (const PrintLayout& p : REAL_LAYOUTS) real.push_back(compile_layout(p.text));
    }
};

// The static is built on the first call, so the layouts are compiled when a real array is first
// printed, and the reference holds until the program ends.
const CompiledLayouts& compiled() {
    static const CompiledLayouts layouts;
    return layouts;
}

} // namespace

// `format_rows` must append, since the text may still hold the head or earlier rows, and must not
// start another print_rows on the same `files`, which would overwrite the buffer. With no rows the
// head alone is written.
void print_rows(FlowFiles& files, int unit, std::string_view head, std::size_t rows,
                std::size_t row_bytes, const RowFormatter& format_rows) {
    // At least one row a chunk, even when a row is longer than the block; the inner max keeps a
    // `row_bytes` of 0 from dividing by zero. As `row_bytes` is an estimate, the loop tests the
    // real size of the text after each chunk.
    const std::size_t chunk_rows =
        std::max<std::size_t>(1, PRINT_BLOCK_BYTES / std::max<std::size_t>(1, row_bytes));
    std::string& text = files.print_text;
    text.assign(head);
    for (std::size_t first = 0; first < rows; first += chunk_rows) {
        format_rows(first, std::min(rows, first + chunk_rows), text);
        if (text.size() >= PRINT_BLOCK_BYTES) {
            write_on_unit(files, unit, text);
            text.clear();
        }
    }
    write_on_unit(files, unit, text);
    text.clear();
}

// Each number is written from its units digit leftwards. 12345 gives 5, 4 and 3, and then X
// because its thousands count is 12.
std::string column_header_text(int first, int last, int blanks_before, int per_line,
                               int chars_per_column) {
    std::string out = " \n";
    const int n = last - first + 1;
    const int m = std::min(n, per_line);
    // Width of the fullest header line. 4 blanks and 20 columns of 12 make 244, so the numbers are
    // left out and the dots stop at 130.
    const int w = blanks_before + m * chars_per_column;
    // A `per_line` of 0 would keep `start` from moving on, and the limit on w keeps `pos` inside
    // the buffer.
    if (w <= 130 && n > 0 && per_line > 0) {
        // Columns count from 1 and index 0 is not copied out, hence 131 places for 130 columns.
        char buffer[131];
        for (int start = first; start <= last; start += per_line) {
            std::fill(buffer, buffer + 131, ' ');
            int pos = blanks_before;
            for (int j = start; j <= std::min(last, start + per_line - 1); ++j) {
                pos += chars_per_column;
                int units = j % 10;
                int tens = j / 10;
                buffer[pos] = static_cast<char>('0' + units);
                if (tens == 0) continue;
                int hundreds = tens / 10;
                buffer[pos - 1] = static_cast<char>('0' + tens % 10);
                if (hundreds == 0) continue;
                const int thousands = hundreds / 10;
                buffer[pos - 2] = static_cast<char>('0' + hundreds % 10);
                if (thousands == 0) continue;
                buffer[pos - 3] = thousands > 9 ? 'X' : static_cast<char>('0' + thousands);
            }
            out.push_back(' ');
            // Copied only up to the last number, so a line that is not full is not padded.
            out.append(buffer + 1, static_cast<std::size_t>(pos));
            out.push_back('\n');
        }
    }
    out.push_back(' ');
    out.append(static_cast<std::size_t>(std::clamp(w, 0, 130)), '.');
    out.push_back('\n');
    return out;
}

void print_column_header(FlowFiles& files, int first, int last, int blanks_before, int per_line,
                         int chars_per_column, int unit) {
    write_on_unit(files, unit,
                  column_header_text(first, last, blanks_before, per_line, chars_per_column));
}

// The result is in 1 to 9, so a caller can index both integer tables with it minus 1.
int integer_print_layout(int print_code) {
    return print_code <= 0 || print_code > 9 ? 6 : print_code;
}

// Negative codes land on 12 too, so a caller that takes them to mean no printout has to test
// first, as print_real_array_or_constant does.
int real_print_layout(int print_code) {
    return print_code <= 0 || print_code > 22 ? 12 : print_code;
}

// Takes `rows` before `cols`, while print_real_array takes `cols` first; both are int, so a swap
// compiles. The elements lie row by row, and `values` must hold rows * cols of them.
void print_integer_array(FlowFiles& files, std::span<const std::int32_t> values, int rows, int cols,
                         int print_code, int unit) {
    const int code = integer_print_layout(print_code);
    const PrintLayout& p = INTEGER_LAYOUTS[code - 1];
    const IntegerRowShape& shape = INTEGER_ROWS[code - 1];
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t C = static_cast<std::size_t>(std::max(cols, 0));
    print_rows(files, unit, column_header_text(1, cols, p.blanks_before, p.per_line, p.chars),
               static_cast<std::size_t>(std::max(rows, 0)),
               8 + C * static_cast<std::size_t>(p.chars),
               [&](std::size_t first, std::size_t end, std::string& text) {
                   for (std::size_t i = first; i < end; ++i)
                       append_integer_row(text, static_cast<std::int32_t>(i + 1),
                                          values.subspan(i * C, C), shape);
               });
}

// The page header and the column header are joined into one head, so they go out ahead of the
// rows. `time_step` and `period` appear only in the page header and do not matter when `k` is 0.
void print_real_array(FlowFiles& files, std::span<const float> values, std::string_view text,
                      int time_step, int period, int cols, int rows, int k, int print_code,
                      int unit) {
    static const Layout LAYER_PAGE = compile_layout(
        "'1'/2X,A,' IN LAYER ',I3,' AT END OF TIME STEP ',I3,' IN STRESS PERIOD ',I4/2X,75('-')");
    static const Layout SECTION_PAGE =
        compile_layout("'1'/1X,A,' FOR CROSS SECTION AT END OF TIME STEP',I3,' IN STRESS PERIOD "
                       "',I4/1X,79('-')");
    std::string head;
    const std::string title = blank_padded(text, PAGE_TEXT_LENGTH); // the text's 16 columns
    if (k > 0)
        head = layout_lines(
            LAYER_PAGE, {text_value(title), int_value(k), int_value(time_step), int_value(period)});
    else if (k < 0)
        head = layout_lines(SECTION_PAGE,
                            {text_value(title), int_value(time_step), int_value(period)});
    const int code = real_print_layout(print_code);
    const PrintLayout& p = REAL_LAYOUTS[code - 1];
    const Layout& layout = compiled().real[static_cast<std::size_t>(code - 1)];
    if (p.blanks_before >= 0)
        head += column_header_text(1, cols, p.blanks_before, p.per_line, p.chars);
    const std::size_t C = static_cast<std::size_t>(std::max(cols, 0));
    const std::size_t R = static_cast<std::size_t>(std::max(rows, 0));
    if (code == 22) {
        // Each value takes a tab and 14 characters, and a newline ends the row, hence 1 + 15 * C.
        print_rows(files, unit, head, R, 1 + 15 * C,
                   [&](std::size_t first, std::size_t end, std::string& out) {
                       // Tab and value alternate, as A1 and G14.7 do in the layout. The vector is
                       // made once a chunk and refilled for each row.
                       std::vector<FieldValue> row(2 * C);
                       for (std::size_t i = first; i < end; ++i) {
                           for (std::size_t j = 0; j < C; ++j) {
                               row[2 * j] = text_value("\t");
                               row[2 * j + 1] = single_value(values[i * C + j]);
                           }
                           format_values(layout, row, out);
                       }
                   });
    } else {
        print_rows(files, unit, head, R, 8 + C * static_cast<std::size_t>(p.chars),
                   [&](std::size_t first, std::size_t end, std::string& out) {
                       std::vector<float> row(C + 1);
                       for (std::size_t i = first; i < end; ++i) {
                           // The row number goes in front of the values in the same vector, for
                           // the I3 field. A float holds whole numbers exactly up to 16777216.
                           row[0] = static_cast<float>(i + 1);
                           std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i * C), C,
                                       row.begin() + 1);
                           format_singles(layout, row, out);
                       }
                   });
    }
}

// `unit` comes before `print_code` here, the reverse of print_real_array.
void print_real_array_or_constant(FlowFiles& files, std::span<const float> values, int cols,
                                  int rows, int k, int unit, int print_code,
                                  std::string_view label) {
    static const Layout EQUAL_LAYER = compile_layout("1X,/1X,A,' =',1P,G14.6,' FOR LAYER',I4");
    static const Layout EQUAL_SECTION =
        compile_layout("1X,/1X,A,' =',1P,G14.6,' FOR CROSS SECTION'");
    static const Layout EQUAL = compile_layout("1X,/1X,A,' =',1P,G14.6");
    static const Layout TITLE_LAYER = compile_layout("1X,//11X,A,' FOR LAYER',I4");
    static const Layout TITLE_SECTION = compile_layout("1X,//11X,A,' FOR CROSS SECTION'");
    static const Layout TITLE = compile_layout("1X,//11X,A");
    const std::size_t count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    // An empty array has no first value to report, so it takes the title path.
    bool all_equal = count > 0;
    // The comparison is exact, without a tolerance, and stops at the first element that differs.
    for (std::size_t i = 1; i < count && all_equal; ++i) all_equal = values[i] == values[0];
    // NaN differs from itself. In longer arrays the loop has already found that, but with one
    // element it never runs.
    if (all_equal && !(values[0] == values[0])) all_equal = false; // not a number
    if (all_equal) {
        const FieldValue v = single_value(values[0]);
        write_on_unit(files, unit,
                      k > 0   ? layout_lines(EQUAL_LAYER, {text_value(label), v, int_value(k)})
                      : k < 0 ? layout_lines(EQUAL_SECTION, {text_value(label), v})
                              : layout_lines(EQUAL, {text_value(label), v}));
        return;
    }
    write_on_unit(files, unit,
                  k > 0   ? layout_lines(TITLE_LAYER, {text_value(label), int_value(k)})
                  : k < 0 ? layout_lines(TITLE_SECTION, {text_value(label)})
                          : layout_lines(TITLE, {text_value(label)}));
    // `k` is passed as 0 because the title is already written and no page header should follow it.
    if (print_code >= 0)
        print_real_array(files, values, label, 0, 0, cols, rows, 0, print_code, unit);
}

} // namespace gw
